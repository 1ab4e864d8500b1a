// The playlist editor with the real playback binding measuring songs, and
// its saved playlists read by other code and played by the real player.
#include "playlisteditorfixture.h"

#include "measuringbindings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

using Answer = FakeCommonDialog::Answer;

namespace {
class RealMediaTest : public PlaylistEditorFixture {
protected:
    void SetUp() override {
        delete form.data();
        form = new PlaylistEditor(measuring);
    }
    QString encode(double seconds, const QString &name) {
        EXPECT_TRUE(encodeMp3(seconds, path(name))) << name.toStdString();
        return path(name);
    }
    QString copy(const QString &fixture, const QString &name) {
        QDir().mkpath(QFileInfo(path(name)).path());
        EXPECT_TRUE(QFile::copy(mediaFile(fixture), path(name))) << fixture;
        return path(name);
    }
    void addSong(const QString &song) {
        measuring.dialog("songDialog").answers.push_back(Answer::file(song));
        click("Add Song");
        EXPECT_TRUE(measuring.settle());
    }
    void save(const QString &file) {
        measuring.dialog("playlistDialog").answers.push_back(Answer::file(file));
        click("Save");
    }
    void load(const QString &file) {
        measuring.dialog("playlistDialog").answers.push_back(Answer::file(file));
        click("Load");
    }

    MeasuringBindings measuring;
};
} // namespace

TEST_F(RealMediaTest, AddSongMeasuresCbrAndVbrSongs) {
    QByteArray tagged = PlaylistFiles::read(mediaFile("tone-3s-cbr.mp3"));
    ASSERT_FALSE(tagged.isEmpty());
    tagged += PlaylistFiles::taggedSong("Intro").right(128);
    ASSERT_TRUE(PlaylistFiles::write(path("intro.mp3"), tagged));
    const struct {
        QString song;
        QString infoLine;
    } cases[] = {
        {copy("tone-3s-cbr.mp3", "cbr.mp3"), "#EXTINF:3,"},
        {copy("tone-3s-vbr.mp3", "vbr.mp3"), "#EXTINF:3,"},
        {copy("tone-3s-vbr-noxing.mp3", "noxing.mp3"), "#EXTINF:3,"},
        {path("intro.mp3"), "#EXTINF:3,Intro"},
        {copy("tone-3s.flac", "lossless.flac"), "#EXTINF:3,"},
        {copy("tone-3s.ogg", "vorbis.ogg"), "#EXTINF:3,"},
        {copy("tone-3s.opus", "speech.opus"), "#EXTINF:3,"},
        {copy("tone-3s.m4a", "aac.m4a"), "#EXTINF:3,"},
        // 2.6 s: cut to 2, where rounding would give 3.
        {encode(2.6, "short.mp3"), "#EXTINF:2,"},
    };
    click("New");
    QStringList expected{"#EXTM3U"};
    for (const auto &c : cases) {
        addSong(c.song);
        expected << c.infoLine << c.song;
        EXPECT_EQ(form->lines(), expected) << c.song;
    }
    EXPECT_TRUE(measuring.messages().messages().isEmpty());
}

TEST_F(RealMediaTest, AFileThatIsNoAudioAddsNothing) {
    const QString noise = copy("random.bin", "noise.mp3");
    click("New");
    addSong(noise);
    EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"});
    EXPECT_TRUE(measuring.messages().messages().isEmpty());
}

// A MIDI file that GStreamer's parser spins on for ever (the status byte F4
// in its track) adds nothing and leaves the editor measuring: refused by the
// player's check, or, let through to the decoder, given up when it does not
// preroll in time.
TEST_F(RealMediaTest, ASpinningMidiFileAddsNothing) {
    const QString midi = path("f4.mid");
    ASSERT_TRUE(
        PlaylistFiles::write(midi, QByteArray("MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\2\0\364", 24)));
    struct UncheckedBindings : MeasuringBindings {
        std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &) override {
            WaitingPlayer::Options options;
            options.admits = [](const QString &) { return true; };
            return track(std::make_unique<WaitingPlayer>(options));
        }
    } unchecked;
    const QString song = copy("tone-3s-cbr.mp3", "song.mp3");
    for (MeasuringBindings *bindings : {&measuring, static_cast<MeasuringBindings *>(&unchecked)}) {
        SCOPED_TRACE(bindings == &measuring ? "checked" : "unchecked");
        delete form.data();
        form = new PlaylistEditor(*bindings);
        bindings->dialog("songDialog").answers.push_back(Answer::file(midi));
        click("New");
        click("Add Song");
        EXPECT_TRUE(bindings->settle());
        EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"});
        bindings->dialog("songDialog").answers.push_back(Answer::file(song));
        click("Add Song");
        EXPECT_TRUE(bindings->settle());
        EXPECT_EQ(form->lines(), (QStringList{"#EXTM3U", "#EXTINF:3,", song}));
        EXPECT_TRUE(bindings->messages().messages().isEmpty());
    }
    delete form.data(); // before the bindings it was made with
}

// A saved playlist read by independent code gives the same songs in order.
TEST_F(RealMediaTest, OtherCodeReadsTheSavedPlaylist) {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    QByteArray tagged = PlaylistFiles::read(mediaFile("tone-1s-cbr.mp3"));
    tagged += PlaylistFiles::taggedSong("Title, with comma").right(128);
    ASSERT_TRUE(PlaylistFiles::write(path(u8"Café/Ärger.mp3"), tagged));
    const QStringList songs{copy("tone-3s-vbr.mp3", "b/vbr.mp3"), path(u8"Café/Ärger.mp3"),
                            copy("tone-3s-cbr.mp3", "a/cbr.mp3")};
    click("New");
    for (const QString &song : songs)
        addSong(song);
    save(path("list.m3u"));

    QProcess peer;
    peer.start(python, {KOVRA_SOURCE_DIR "/tests/playlist/m3upeer.py", path("list.m3u")});
    ASSERT_TRUE(peer.waitForFinished(20000));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(peer.readAllStandardOutput()).array();
    const QJsonArray expected{QJsonArray{3, "", songs[0]},
                              QJsonArray{1, "Title, with comma", songs[1]},
                              QJsonArray{3, "", songs[2]}};
    EXPECT_EQ(entries, expected) << QJsonDocument(entries).toJson().toStdString();
}

// A folder and a song name outside ASCII survive Add Song, Save, Load and
// playing the saved list; the list's songs play one after the other.
TEST_F(RealMediaTest, TheSavedPlaylistPlaysItsSongsInOrder) {
    const QStringList songs{encode(2, "two.mp3"), copy("tone-1s-cbr.mp3", u8"Café/Ärger.mp3"),
                            copy("tone-3s-cbr.mp3", "three.mp3")};
    click("New");
    for (const QString &song : songs)
        addSong(song);
    const QString list = path(u8"Café/Liste.m3u");
    save(list);
    const QByteArray bytes = PlaylistFiles::read(list);
    EXPECT_TRUE(bytes.contains("/Caf\xc3\xa9/\xc3\x84rger.mp3\r\n")) << bytes.toStdString();
    const QStringList saved = form->lines();
    EXPECT_EQ(saved, (QStringList{"#EXTM3U", "#EXTINF:2,", songs[0], "#EXTINF:1,", songs[1],
                                  "#EXTINF:3,", songs[2]}));
    click("New");
    load(list);
    EXPECT_EQ(form->lines(), saved);

    WaitingPlayer player;
    ASSERT_TRUE(player.setFileName(list));
    EXPECT_NEAR(player.duration().value_or(-1), 2.0, 0.1);
    // Start near the end of the first song so the test passes through all.
    ASSERT_TRUE(player.setPosition(1.6));
    ASSERT_TRUE(player.play());
    auto lengthNear = [&](double seconds) {
        return
            [&player, seconds] { return std::abs(player.duration().value_or(-1) - seconds) < 0.1; };
    };
    ASSERT_TRUE(pollUntil(lengthNear(1.0), 3000)) << "the second song did not play";
    EXPECT_EQ(player.playState(), PlayState::Playing);
    ASSERT_TRUE(pollUntil(lengthNear(3.0), 3000)) << "the third song did not play";
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_TRUE(player.stop());
}
