// The MPRIS adaptors against a scripted control: what the desktop sees of
// the player and which commands reach it.
#include "fakemediacontrol.h"
#include "localname.h"
#include "mprisplayer.h"
#include "mprisroot.h"

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests script the control by setting its fields, then call refresh() or one of the control's
// listeners, and read the result from the player's properties, its signals or `control.calls`. The
// control is declared first, so it is there before the player is built on it and outlives it.
struct MprisFixture : ::testing::Test {
    FakeMediaControl control;
    QObject owner;
    MprisPlayer *player = new MprisPlayer(control, &owner);
};

// The id travels as a D-Bus object path and not as a string, so it has to be unpacked from the
// variant. Metadata without an id gives an empty path.
QString trackId(const QVariantMap &metadata) {
    return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

} // namespace

TEST(MprisStatus, FollowsThePlayStateAndKeepsItForOthers) {
    struct Case {
        // Empty when the control can't name a state.
        std::optional<PlayState> state;
        // Empty when the state gives no status of its own; the player then keeps the last one, as
        // the refresh test below shows for Opening.
        std::optional<QString> status;
    } cases[] = {
        {PlayState::Playing, QString("Playing")},
        {PlayState::Paused, QString("Paused")},
        {PlayState::Stopped, QString("Stopped")},
        {PlayState::NoFile, QString("Stopped")},
        {PlayState::Opening, std::nullopt},
        {PlayState(7), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MprisPlayer::statusFromPlayState(c.state), c.status)
            << (c.state ? qint32(*c.state) : -1);
}

TEST_F(MprisFixture, FirstRefreshReportsEverythingThenOnlyChanges) {
    QSignalSpy spy(player, &MprisPlayer::propertiesChanged);
    const QVariantMap first = player->refresh();
    // A QVariantMap sorts its keys, so the expected lists here are alphabetical. LoopStatus,
    // Shuffle and the flags for seeking and stepping are missing because they still have their
    // starting values.
    EXPECT_EQ(first.keys(), (QStringList{"Metadata", "PlaybackStatus", "Volume"}));
    EXPECT_EQ(first.value("PlaybackStatus").toString(), "Stopped");
    // With no file the metadata isn't empty: it carries this fixed path as the track's id.
    EXPECT_EQ(trackId(first.value("Metadata").toMap()),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    EXPECT_TRUE(player->refresh().isEmpty()) << "nothing changed, nothing to say";
    // A refresh that finds no change returns an empty map and sends no signal.
    EXPECT_EQ(spy.count(), 1);

    control.state = PlayState::Playing;
    EXPECT_EQ(player->refresh().keys(), QStringList{"PlaybackStatus"});
    EXPECT_EQ(player->playbackStatus(), "Playing");

    // Opening names no status: the last one stands.
    control.state = PlayState::Opening;
    EXPECT_TRUE(player->refresh().isEmpty());
    EXPECT_EQ(player->playbackStatus(), "Playing");

    control.scroll = -1;
    EXPECT_EQ(player->refresh().keys(), QStringList{"Volume"});
    // One signal each for the first refresh, Playing and the volume; the two empty refreshes added
    // none.
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(MprisFixture, MetadataNamesTheCurrentFileFromTheTagFields) {
    // In order: file, title, artist, album, length in seconds, track number and cover picture.
    control.current = {"/music/a b.mp3", "Intro", "The Band", "First", 215.73, 0, ""};
    player->refresh();
    const QVariantMap m = player->metadata();
    // The path goes out as a file URL, with its space written as %20.
    EXPECT_EQ(m.value("xesam:url").toString(), "file:///music/a%20b.mp3");
    EXPECT_EQ(m.value("xesam:title").toString(), "Intro");
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"The Band"});
    EXPECT_EQ(m.value("xesam:album").toString(), "First");
    // Seconds become microseconds: 215.73 * 1000000 = 215730000.
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 215730000LL);
    const QString firstId = trackId(m);
    EXPECT_TRUE(firstId.startsWith("/org/kovra/Kovra/track/")) << firstId.toStdString();

    // A new tag for the same file changes the metadata but not the track.
    control.current.title = "Intro (live)";
    EXPECT_EQ(player->refresh().keys(), QStringList{"Metadata"});
    // The id goes with the file, not with its tags, so a client holding it can still set the
    // position after a tag was edited.
    EXPECT_EQ(trackId(player->metadata()), firstId);

    // Without tags the file name stands in for the title. The other fields are left out of the map
    // and not sent empty, so a client can tell unknown from blank.
    control.current = {"/music/b.wav", "", "", "", std::nullopt, 0, ""};
    player->refresh();
    const QVariantMap untagged = player->metadata();
    EXPECT_NE(trackId(untagged), firstId);
    EXPECT_EQ(untagged.value("xesam:title").toString(), "b.wav");
    EXPECT_FALSE(untagged.contains("xesam:artist"));
    EXPECT_FALSE(untagged.contains("xesam:album"));
    EXPECT_FALSE(untagged.contains("mpris:length"));
}

TEST_F(MprisFixture, CommandsRunTheLabelHandlers) {
    struct Case {
        // PlayPause pauses only while playing; paused, stopped, without a file and without a known
        // state it plays.
        std::optional<PlayState> state;
        std::function<void(MprisPlayer &)> method;
        QString call;
    } cases[] = {
        {PlayState::Stopped, [](MprisPlayer &p) { p.Play(); }, "play"},
        {PlayState::Playing, [](MprisPlayer &p) { p.Pause(); }, "pause"},
        {PlayState::Playing, [](MprisPlayer &p) { p.Stop(); }, "stop"},
        {PlayState::Playing, [](MprisPlayer &p) { p.PlayPause(); }, "pause"},
        {PlayState::Paused, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {PlayState::Stopped, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {PlayState::NoFile, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {std::nullopt, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        control.state = c.state;
        // No refresh() comes between setting the state and the call, so PlayPause goes by what the
        // control says now and not by the status last announced.
        c.method(*player);
        EXPECT_EQ(control.calls, QStringList{c.call}) << c.call.toStdString();
    }
}

TEST_F(MprisFixture, OpenUriTakesLocalFilesAndStreams) {
    // Local URIs are decoded to plain paths, so %20 becomes a space, while http and https
    // addresses are passed on as written and keep their %20.
    player->OpenUri("file:///music/a%20b.mp3");
    player->OpenUri("http://example.invalid/stream.mp3");
    // This one and the ftp address below are dropped without a command.
    player->OpenUri("not a uri");
    player->OpenUri("ftp://example.invalid/e.mp3");
    player->OpenUri("https://example.invalid/radio?id=7%20x");
    player->OpenUri("file:///music/c.flac");
    player->OpenUri("file:///music/d.m4a");
    // A name that is no UTF-8 keeps its bytes; file://localhost/ is local.
    player->OpenUri("file:///music/caf%E9.wav");
    player->OpenUri("file://localhost/music/e.ogg");
    // A file on another host isn't a local path, so it is dropped and not opened as /music/f.ogg.
    player->OpenUri("file://elsewhere/music/f.ogg");
    // Seven of the ten calls arrive, in the order they were made.
    EXPECT_EQ(control.calls,
              (QStringList{"open /music/a b.mp3", "open http://example.invalid/stream.mp3",
                           "open https://example.invalid/radio?id=7%20x", "open /music/c.flac",
                           "open /music/d.m4a", "open " + LocalName::decode("/music/caf\xe9.wav"),
                           "open /music/e.ogg"}));
}

TEST_F(MprisFixture, AStationsSongIsSplitAndItsNameIsTheAlbum) {
    // Before its first title the station names the track.
    control.current = {"http://radio.invalid/live", "", "", "Kovra Test FM", std::nullopt, 0, ""};
    player->refresh();
    const QVariantMap early = player->metadata();
    EXPECT_EQ(early.value("xesam:url").toString(), "http://radio.invalid/live");
    // With the title empty, the album field, which holds the station's name, serves as the title.
    EXPECT_EQ(early.value("xesam:title").toString(), "Kovra Test FM");
    EXPECT_FALSE(early.contains("xesam:artist"));
    control.current = {"http://radio.invalid/live",
                       "First Song",
                       "Test Artist",
                       "Kovra Test FM",
                       std::nullopt,
                       0,
                       ""};
    EXPECT_EQ(player->refresh().keys(), QStringList{"Metadata"});
    const QVariantMap m = player->metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), "First Song");
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"Test Artist"});
    // Once a song title is known, the station's name moves back to being the album.
    EXPECT_EQ(m.value("xesam:album").toString(), "Kovra Test FM");
    EXPECT_FALSE(m.contains("mpris:length"));

    // A station's playlist file is named by the stream it plays.
    control.current.file = "/m/radio.pls";
    // The entry takes the place of `current.file` for the URL. Its %20 stays as it is; encoding it
    // a second time would give %2520.
    control.entry = "http://radio.invalid/live%20hq";
    player->refresh();
    EXPECT_EQ(player->metadata().value("xesam:url").toString(), "http://radio.invalid/live%20hq");
    EXPECT_EQ(player->metadata().value("xesam:title").toString(), "First Song");
}

TEST_F(MprisFixture, VolumeAndPositionInMprisUnits) {
    // The bar counts decibels, and MPRIS wants a linear factor, 10^(dB / 20): -5 gives 10^-0.25 =
    // 0.5623 and -50 gives 10^-2.5 = 0.00316.
    EXPECT_NEAR(MprisPlayer::linearVolume(-5), 0.5623, 1e-4);
    EXPECT_NEAR(MprisPlayer::linearVolume(-50), 0.00316, 1e-5);
    // The bar ends at -1, which is about 0.891, so even its top reads as less than full volume.
    EXPECT_LT(MprisPlayer::linearVolume(-1), 1.0);
    EXPECT_EQ(player->position(), 0) << "no position before any media";
    control.pos = 12.7;
    // 12.7 seconds in microseconds, read from the control at once without a refresh().
    EXPECT_EQ(player->position(), 12700000LL);
}

TEST(MprisRootTest, RaiseAndQuitReachTheWindow) {
    FakeMediaControl control;
    QObject owner;
    auto *root = new MprisRoot(control, &owner);
    root->Raise();
    root->Quit();
    EXPECT_EQ(control.calls, (QStringList{"raise", "quit"}));
    // Clients use this to find the application's desktop file, so it is that file's name without
    // the .desktop ending.
    EXPECT_EQ(root->desktopEntry(), "org.kovra.Kovra");
}

TEST(MprisRootTest, NamesEveryKindOpenTakes) {
    FakeMediaControl control;
    QObject owner;
    const QStringList types = (new MprisRoot(control, &owner))->supportedMimeTypes();
    // The first six types are compared in their order; those below only have to be somewhere in
    // the list.
    EXPECT_EQ(types.mid(0, 6), (QStringList{"audio/x-wav", "audio/mpeg", "audio/midi",
                                            "audio/basic", "audio/x-mpegurl", "audio/x-mp3"}));
    for (const char *type : {"audio/flac", "audio/ogg", "audio/x-vorbis+ogg", "audio/opus",
                             "audio/mp4", "audio/x-m4a"})
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
}

TEST_F(MprisFixture, VolumeWritesStepTheBarToTheNearestDecibelWithinItsRange) {
    struct Case {
        double volume;
        int scroll; // where the bar stands before
        // The steps expected, relative to where the bar stands; an empty list means that nothing
        // is sent.
        QStringList calls;
    } cases[] = {
        {0.5, -5, {"volume -1"}},  // -6.02 dB
        {1.0, -5, {"volume 4"}},   // 0 dB is past the bar's top, -1
        {3.0, -5, {"volume 4"}},   // louder than full scale: the top too
        {0.1, -5, {"volume -15"}}, // -20 dB
        {0.0, -5, {"volume -45"}}, // silence: the bottom, -50
        {-2.0, -20, {"volume -30"}},
        {0.001, -50, {}}, // -60 dB, and the bar is already at the bottom
        {0.5623, -5, {}}, // -5.0 dB, where it stands
        {std::nan(""), -5, {}},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        control.scroll = c.scroll;
        // The volume becomes 20 * log10(v) decibels, rounded and held between -50 and -1, and the
        // difference from `scroll` is sent. For 0.5 that is -6.02, so -6, one step below -5. Zero
        // and negative values go to the bottom: from -20 to -50 is "volume -30". A difference of
        // zero sends nothing, and NaN, which names no target, leaves the bar alone.
        player->setVolume(c.volume);
        EXPECT_EQ(control.calls, c.calls) << c.volume;
    }
    // The setter's property is the one on the bus.
    control.calls.clear();
    control.scroll = -5;
    // Goes by the property's name, as a write from the bus does, and gives true only if the player
    // declares a property of that name that can be written.
    EXPECT_TRUE(player->setProperty("Volume", 0.5));
    EXPECT_EQ(control.calls, QStringList{"volume -1"});
}

TEST_F(MprisFixture, LoopStatusFollowsTheLoopLabelBothWays) {
    QSignalSpy spy(player, &MprisPlayer::propertiesChanged);
    player->refresh();
    EXPECT_EQ(player->loopStatus(), "None");
    control.loop = true;
    // MPRIS has one property where the control has two switches: looping the track reads as
    // "Track", repeating the list as "Playlist" and neither as "None".
    EXPECT_EQ(player->refresh().value("LoopStatus").toString(), "Track");

    control.loop = false;
    control.repeat = true;
    EXPECT_EQ(player->refresh().value("LoopStatus").toString(), "Playlist");

    // "Playlist" is Repeat Playlist, "Track" the loop label's "Loop".
    struct Case {
        // The two switches as they stand before the write.
        bool looping;
        bool repeat;
        QString status;
        QStringList calls;
    } cases[] = {
        {false, false, "Track", {"loop"}},
        {true, false, "None", {"loop"}},
        {true, false, "Track", {}},
        {false, false, "None", {}},
        {false, false, "Playlist", {"repeat 1"}},
        {true, false, "Playlist", {"loop", "repeat 1"}},
        {false, true, "None", {"repeat 0"}},
        {false, true, "Track", {"loop", "repeat 0"}},
        {false, true, "Playlist", {}},
        {true, false, "none", {}},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        control.loop = c.looping;
        control.repeat = c.repeat;
        EXPECT_TRUE(player->setProperty("LoopStatus", c.status));
        // "loop" is a toggle, so it may be sent only when the switch has to change; sending it for
        // "Track" while looping would turn the loop off. "repeat" carries the wanted value. From
        // looping to "Playlist" takes both: "loop" turns the one off and "repeat 1" the other on.
        // The spelling must match, so "none" changes nothing, although setProperty() still gives
        // true.
        EXPECT_EQ(control.calls, c.calls) << c.status.toStdString() << " " << c.looping;
    }
    EXPECT_GE(spy.count(), 2);
}

TEST_F(MprisFixture, ShuffleFollowsTheMenuItemBothWays) {
    player->refresh();
    EXPECT_FALSE(player->shuffle());
    control.shuffled = true;
    EXPECT_TRUE(player->refresh().value("Shuffle").toBool());
    EXPECT_TRUE(player->property("Shuffle").toBool());
    EXPECT_TRUE(player->setProperty("Shuffle", false));
    // The write only asks the control. The fake doesn't change its own switch, so it still counts
    // as shuffled when true is written below.
    EXPECT_EQ(control.calls, QStringList{"shuffle 0"});
    control.calls.clear();
    EXPECT_TRUE(player->setProperty("Shuffle", true)); // already on: nothing to do
    EXPECT_TRUE(control.calls.isEmpty());
}

TEST_F(MprisFixture, SeekAndSetPositionMoveWithinTheCurrentTrackOnly) {
    // A length of 200 seconds and a position of 50 are the base for the numbers below.
    control.current = {"/music/a.mp3", "", "", "", 200.0, 0, ""};
    control.pos = 50;
    // Needed before the id is read, since the metadata is filled by the refresh.
    player->refresh();
    const QDBusObjectPath current(trackId(player->metadata()));
    struct Case {
        bool seekable;
        // Seek takes an offset and SetPosition an absolute position with the track it is meant
        // for, both in microseconds; the control is given seconds.
        std::function<void(MprisPlayer &)> method;
        QStringList calls;
    } cases[] = {
        {true, [](MprisPlayer &p) { p.Seek(5000000); }, {"seek 55"}},
        {true, [](MprisPlayer &p) { p.Seek(-20500000); }, {"seek 29.5"}},
        {true, [](MprisPlayer &p) { p.Seek(-60000000); }, {"seek 0"}},
        {true, [](MprisPlayer &p) { p.Seek(151000000); }, {"next"}}, // past the end
        {false, [](MprisPlayer &p) { p.Seek(5000000); }, {}},
        {true, [&](MprisPlayer &p) { p.SetPosition(current, 3000000); }, {"seek 3"}},
        {true, [&](MprisPlayer &p) { p.SetPosition(current, 200000000); }, {"seek 200"}},
        {true, [&](MprisPlayer &p) { p.SetPosition(current, 200000001); }, {}},
        {true, [&](MprisPlayer &p) { p.SetPosition(current, -1); }, {}},
        {false, [&](MprisPlayer &p) { p.SetPosition(current, 3000000); }, {}},
        {true,
         [](MprisPlayer &p) {
             // An id that isn't the current track's is ignored, though the position itself would
             // be valid.
             p.SetPosition(QDBusObjectPath("/org/kovra/Kovra/track/99"), 3000000);
         },
         {}},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        control.seekable = c.seekable;
        c.method(*player);
        // Seek adds to 50: 5 gives 55, -20.5 gives 29.5, -60 stops at 0, and 151 gives 201, past
        // the end, so it steps to the next entry. SetPosition isn't adjusted like that: exactly
        // 200 seconds is allowed, while one microsecond more or a negative position does nothing.
        EXPECT_EQ(control.calls, c.calls) << control.calls.join(',').toStdString();
    }

    // Another file makes the id the desktop still holds a stale one.
    control.calls.clear();
    control.current.file = "/music/b.mp3";
    // No refresh() follows the change of file, so the id has to be compared with the file the
    // control has now and not with the metadata last announced.
    player->SetPosition(current, 3000000);
    EXPECT_TRUE(control.calls.isEmpty()) << control.calls.join(',').toStdString();
}

TEST_F(MprisFixture, EverySeekIsAnnouncedWithTheNewPosition) {
    QSignalSpy seeked(player, &MprisPlayer::Seeked);
    // The player hooks itself into the control when it is built; calling an empty listener below
    // would throw.
    ASSERT_TRUE(control.seekListener);
    control.pos = 42.25;
    control.seekListener();
    ASSERT_EQ(seeked.count(), 1);
    // The signal carries the position read from the control, 42.25 seconds, in microseconds.
    EXPECT_EQ(seeked.first().first().toLongLong(), 42250000LL);
}

TEST_F(MprisFixture, WhatCanBeDoneIsAnnouncedWhenItChanges) {
    player->refresh();
    EXPECT_FALSE(player->canSeek());
    EXPECT_FALSE(player->canGoNext());
    control.seekable = true;
    control.hasNext = true;
    // Changes found by one refresh come in one map; the flag for the previous entry is missing as
    // it is still false.
    EXPECT_EQ(player->refresh().keys(), (QStringList{"CanGoNext", "CanSeek"}));
    EXPECT_TRUE(player->canSeek());
    control.hasNext = false;
    control.hasPrevious = true;
    // A flag that goes back to false is announced as well, while seeking, unchanged, isn't
    // repeated.
    EXPECT_EQ(player->refresh().keys(), (QStringList{"CanGoNext", "CanGoPrevious"}));
    EXPECT_TRUE(player->canGoPrevious());

    control.calls.clear();
    // Sent on although `hasNext` is false by now: the flags tell clients what is possible, and the
    // decision about the command stays with the control.
    player->Next();
    player->Previous();
    EXPECT_EQ(control.calls, (QStringList{"next", "previous"}));
}

TEST_F(MprisFixture, EachPlaylistEntryIsATrackOfItsOwn) {
    // The control describes the entry heard, with the entry's own tags.
    control.current = {"/music/one.mp3", "One", "Band", "", 20.0, 3, "/cache/c.png"};
    control.entry = "/music/one.mp3";
    player->refresh();
    const QVariantMap first = player->metadata();
    EXPECT_EQ(first.value("xesam:url").toString(), "file:///music/one.mp3");
    EXPECT_EQ(first.value("xesam:title").toString(), "One");
    EXPECT_EQ(first.value("xesam:artist").toStringList(), QStringList{"Band"});
    EXPECT_EQ(first.value("xesam:trackNumber").toInt(), 3);
    EXPECT_EQ(first.value("mpris:artUrl").toString(), "file:///cache/c.png");

    control.current = {"/music/two.wav", "", "", "", 20.0, 0, ""};
    control.entry = "/music/two.wav";
    EXPECT_EQ(player->refresh().keys(), QStringList{"Metadata"});
    // Another entry gives another id, and nothing of the first entry's artist or cover may stay
    // behind in the metadata.
    EXPECT_NE(trackId(player->metadata()), trackId(first));
    EXPECT_EQ(player->metadata().value("xesam:title").toString(), "two.wav");
    EXPECT_EQ(player->metadata().value("xesam:url").toString(), "file:///music/two.wav");
    EXPECT_FALSE(player->metadata().contains("xesam:artist"));
    EXPECT_FALSE(player->metadata().contains("mpris:artUrl"));

    control.calls.clear();
    // Seeking has to be possible here, or the empty list below would only show that the player
    // refuses to seek.
    control.seekable = true;
    player->SetPosition(QDBusObjectPath(trackId(first)), 1000000);
    EXPECT_TRUE(control.calls.isEmpty()) << "the first entry's id is stale now";
}

namespace {

// The bus hears of a new state, entry or seekability as the control tells
// of it, with no tick in between.
TEST_F(MprisFixture, TheControlsChangesArePushedAsTheyHappen) {
    // Uses up the first full report, so that the signals counted below carry changes alone.
    player->refresh();
    ASSERT_TRUE(control.changeListener) << "the player listens to the control";
    QSignalSpy spy(player, &MprisPlayer::propertiesChanged);
    control.state = PlayState::Playing;
    // Stands for the control's own notice. The player answers it by comparing and signalling as
    // refresh() does, before the call returns.
    control.changeListener();
    ASSERT_EQ(spy.count(), 1);
    // The newest signal's first argument is the map of changed properties.
    EXPECT_EQ(spy.last().first().toMap().value("PlaybackStatus").toString(), "Playing");
    control.current.file = "/music/a.mp3";
    control.changeListener();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.last().first().toMap().contains("Metadata"));
    control.seekable = true;
    control.changeListener();
    ASSERT_EQ(spy.count(), 3);
    // Just the one key: the status and metadata announced before aren't sent again.
    EXPECT_EQ(spy.last().first().toMap().keys(), QStringList{"CanSeek"});
    control.changeListener();
    EXPECT_EQ(spy.count(), 3) << "nothing changed";
}

} // namespace
