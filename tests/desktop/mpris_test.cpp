// The MPRIS adaptors against a scripted control: what the desktop sees of
// the player and which commands reach it.
#include "fakemediacontrol.h"
#include "mprisplayer.h"
#include "mprisroot.h"

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct MprisFixture : ::testing::Test {
    FakeMediaControl control;
    QObject owner;
    MprisPlayer *player = new MprisPlayer(control, &owner);
};

QString trackId(const QVariantMap &metadata) {
    return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

} // namespace

TEST(MprisStatus, FollowsThePlayStateAndKeepsItForOthers) {
    struct Case {
        std::optional<qint32> state;
        std::optional<QString> status;
    } cases[] = {
        {MediaPlayer::Playing, QString("Playing")},
        {MediaPlayer::Paused, QString("Paused")},
        {MediaPlayer::Stopped, QString("Stopped")},
        {MediaPlayer::NoFile, QString("Stopped")},
        {MediaPlayer::Opening, std::nullopt},
        {7, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MprisPlayer::statusFromPlayState(c.state), c.status) << (c.state ? *c.state : -1);
}

TEST_F(MprisFixture, FirstRefreshReportsEverythingThenOnlyChanges) {
    QSignalSpy spy(player, &MprisPlayer::propertiesChanged);
    const QVariantMap first = player->refresh();
    EXPECT_EQ(first.keys(), (QStringList{"Metadata", "PlaybackStatus", "Volume"}));
    EXPECT_EQ(first.value("PlaybackStatus").toString(), "Stopped");
    EXPECT_EQ(trackId(first.value("Metadata").toMap()),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    EXPECT_TRUE(player->refresh().isEmpty()) << "nothing changed, nothing to say";
    EXPECT_EQ(spy.count(), 1);

    control.state = MediaPlayer::Playing;
    EXPECT_EQ(player->refresh().keys(), QStringList{"PlaybackStatus"});
    EXPECT_EQ(player->playbackStatus(), "Playing");

    // Opening names no status: the last one stands.
    control.state = MediaPlayer::Opening;
    EXPECT_TRUE(player->refresh().isEmpty());
    EXPECT_EQ(player->playbackStatus(), "Playing");

    control.scroll = -1;
    EXPECT_EQ(player->refresh().keys(), QStringList{"Volume"});
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(MprisFixture, MetadataNamesTheCurrentFileFromTheTagFields) {
    control.current = {"/music/a b.mp3", "Intro", "The Band", "First", 215.73};
    player->refresh();
    const QVariantMap m = player->metadata();
    EXPECT_EQ(m.value("xesam:url").toString(), "file:///music/a%20b.mp3");
    EXPECT_EQ(m.value("xesam:title").toString(), "Intro");
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{"The Band"});
    EXPECT_EQ(m.value("xesam:album").toString(), "First");
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 215730000LL);
    const QString firstId = trackId(m);
    EXPECT_TRUE(firstId.startsWith("/org/kovra/Kovra/track/")) << firstId.toStdString();

    // A new tag for the same file changes the metadata but not the track.
    control.current.title = "Intro (live)";
    EXPECT_EQ(player->refresh().keys(), QStringList{"Metadata"});
    EXPECT_EQ(trackId(player->metadata()), firstId);

    control.current = {"/music/b.wav", "", "", "", std::nullopt};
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
        std::optional<qint32> state;
        std::function<void(MprisPlayer &)> method;
        QString call;
    } cases[] = {
        {MediaPlayer::Stopped, [](MprisPlayer &p) { p.Play(); }, "play"},
        {MediaPlayer::Playing, [](MprisPlayer &p) { p.Pause(); }, "pause"},
        {MediaPlayer::Playing, [](MprisPlayer &p) { p.Stop(); }, "stop"},
        {MediaPlayer::Playing, [](MprisPlayer &p) { p.PlayPause(); }, "pause"},
        {MediaPlayer::Paused, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {MediaPlayer::Stopped, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {MediaPlayer::NoFile, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
        {std::nullopt, [](MprisPlayer &p) { p.PlayPause(); }, "play"},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        control.state = c.state;
        c.method(*player);
        EXPECT_EQ(control.calls, QStringList{c.call}) << c.call.toStdString();
    }
}

TEST_F(MprisFixture, OpenUriTakesLocalFilesOnly) {
    player->OpenUri("file:///music/a%20b.mp3");
    player->OpenUri("http://example.invalid/stream.mp3");
    player->OpenUri("not a uri");
    player->OpenUri("file:///music/c.flac");
    player->OpenUri("file:///music/d.m4a");
    EXPECT_EQ(control.calls,
              (QStringList{"open /music/a b.mp3", "open /music/c.flac", "open /music/d.m4a"}));
}

TEST_F(MprisFixture, VolumeAndPositionInMprisUnits) {
    EXPECT_NEAR(MprisPlayer::linearVolume(-5), 0.5623, 1e-4);
    EXPECT_NEAR(MprisPlayer::linearVolume(-50), 0.00316, 1e-5);
    EXPECT_LT(MprisPlayer::linearVolume(-1), 1.0);
    EXPECT_EQ(player->position(), 0) << "no position before any media";
    control.pos = 12.7;
    EXPECT_EQ(player->position(), 12700000LL);
}

TEST(MprisRootTest, RaiseAndQuitReachTheWindow) {
    FakeMediaControl control;
    QObject owner;
    auto *root = new MprisRoot(control, &owner);
    root->Raise();
    root->Quit();
    EXPECT_EQ(control.calls, (QStringList{"raise", "quit"}));
    EXPECT_EQ(root->desktopEntry(), "org.kovra.Kovra");
}

TEST(MprisRootTest, NamesEveryKindOpenTakes) {
    FakeMediaControl control;
    QObject owner;
    const QStringList types = (new MprisRoot(control, &owner))->supportedMimeTypes();
    EXPECT_EQ(types.mid(0, 6), (QStringList{"audio/x-wav", "audio/mpeg", "audio/midi",
                                            "audio/basic", "audio/x-mpegurl", "audio/x-mp3"}));
    for (const char *type : {"audio/flac", "audio/ogg", "audio/x-vorbis+ogg", "audio/opus",
                             "audio/mp4", "audio/x-m4a"})
        EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
}
