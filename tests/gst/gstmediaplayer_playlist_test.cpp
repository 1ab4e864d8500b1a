// .m3u playlists through the real player: entries play one after the
// other, and position, length and state speak of the entry that plays.
#include "mediafixtures.h"
#include "waitingplayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GstPlaylist : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Copies a fixture into the temporary folder under `name`.
    void copy(const QString &fixture, const QString &name) {
        QDir(m_dir.path()).mkpath(QFileInfo(path(name)).path());
        ASSERT_TRUE(QFile::copy(mediaFile(fixture), path(name)));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString playlist(const QByteArray &bytes, const QString &name = "list.m3u") {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Opens the playlist and plays it; the clock runs from Play.
    void playList(const QByteArray &text, QElapsedTimer &clock) {
        ASSERT_TRUE(m_player.setFileName(playlist(text)));
        ASSERT_TRUE(m_player.play());
        clock.start();
    }

    // The sound runs at the clock's pace, so `seconds` of it cannot pass
    // sooner (that would be a song cut short or skipped); a loaded machine
    // can make it late, by far less than the engine's waits (an open given
    // up after 5 s).
    static void expectPlayedFor(const QElapsedTimer &clock, double seconds) {
        EXPECT_GE(clock.elapsed() / 1000.0, seconds - 0.1);
        EXPECT_LE(clock.elapsed() / 1000.0, seconds + LateBy);
    }
    static constexpr double LateBy = 1.5;

    QTemporaryDir m_dir;
    WaitingPlayer m_player;
};

TEST_F(GstPlaylist, MissingFirstEntryPlaysTheSecond) {
    copy("tone-1s.wav", "one.wav");
    ASSERT_TRUE(m_player.setFileName(playlist("missing.wav\none.wav\n")));
    EXPECT_NEAR(m_player.duration().value_or(-1), 1.0, 0.05);
    ASSERT_TRUE(m_player.play());
    QThread::msleep(300);
    EXPECT_NEAR(m_player.position().value_or(-1), 0.3, 0.15);
}

TEST_F(GstPlaylist, ResolvesEntriesAndSkipsComments) {
    copy("tone-2s.wav", "sub/two.wav");
    copy("tone-1s.wav", "abs.wav");
    struct Case {
        const char *what;
        QByteArray text;
        double length; // of the first entry that plays
    };
    const QByteArray absolute = path("abs.wav").toUtf8();
    const Case cases[] = {
        {"relative to the playlist's folder", "sub/two.wav\n", 2.0},
        {"backslash folders", "sub\\two.wav\r\n", 2.0},
        {"absolute", absolute + "\n", 1.0},
        {"file URL", "file://" + absolute + "\n", 1.0},
        {"extended", "#EXTM3U\r\n#EXTINF:1,Artist - abs.wav\r\nsub/two.wav\r\n", 2.0},
        {"comment naming a file", "#" + absolute + "\nsub/two.wav\n", 2.0},
        {"blank lines and spaces", "\n\n   sub/two.wav  \n\n", 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_player.setFileName(playlist(c.text)));
        EXPECT_NEAR(m_player.duration().value_or(-1), c.length, 0.05);
        EXPECT_EQ(m_player.playState(), PlayState::Stopped);
    }
}

TEST_F(GstPlaylist, ReadsUtf8AndLatin1Names) {
    const QString name = QString::fromUtf8("Grüße.wav");
    copy("tone-2s.wav", name);
    for (const QByteArray &text : {name.toUtf8(), name.toLatin1()}) {
        SCOPED_TRACE(text.toHex().constData());
        ASSERT_TRUE(m_player.setFileName(playlist(text + "\n")));
        EXPECT_NEAR(m_player.duration().value_or(-1), 2.0, 0.05);
    }
}

TEST_F(GstPlaylist, FailsWithoutAnyPlayableEntry) {
    copy("random.bin", "noise.mp3");
    for (const QByteArray &text : {QByteArray(), QByteArray("#EXTM3U\n"),
                                   QByteArray("missing.wav\nnoise.mp3\nhttp://host/a.mp3\n")}) {
        SCOPED_TRACE(text.constData());
        EXPECT_FALSE(m_player.setFileName(playlist(text)));
        EXPECT_EQ(m_player.playState(), PlayState::NoFile);
    }
    EXPECT_FALSE(m_player.setFileName(path("absent.m3u")));
}

// Plays through: one.wav (1 s), an undecodable entry, two.wav (2 s); then
// stopped at the start of the list.
TEST_F(GstPlaylist, PlaysEntriesInTurnSkippingBadOnes) {
    copy("tone-1s.wav", "one.wav");
    copy("random.bin", "noise.mp3");
    copy("tone-2s.wav", "two.wav");
    ASSERT_TRUE(m_player.setFileName(playlist("one.wav\nnoise.mp3\ngone.wav\ntwo.wav\n")));
    EXPECT_NEAR(m_player.duration().value_or(-1), 1.0, 0.05);
    QElapsedTimer clock;
    ASSERT_TRUE(m_player.play());
    clock.start();
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(0) > 1.5; }, 4000));
    expectPlayedFor(clock, 1.0);
    EXPECT_EQ(m_player.playState(), PlayState::Playing);
    QThread::msleep(500);
    EXPECT_GT(m_player.position().value_or(-1), 0.1);
    EXPECT_LE(m_player.position().value_or(9), clock.elapsed() / 1000.0 - 1.0 + 0.05);
    EXPECT_NEAR(m_player.duration().value_or(-1), 2.0, 0.05);
    ASSERT_TRUE(pollUntil([&] { return m_player.playState() == PlayState::Stopped; }, 5000));
    // Both songs heard in real time, the bad entries passed over at once.
    expectPlayedFor(clock, 3.0);
    EXPECT_NEAR(m_player.duration().value_or(-1), 1.0, 0.05);
    EXPECT_NEAR(m_player.position().value_or(-1), 0.0, 0.01);
}

// A long enough entry hands the next one over while it plays; length and
// position speak of the next one only once it is heard. A seek while the
// next one waits is a seek in the entry heard.
TEST_F(GstPlaylist, TheNextEntryTakesOverWhenItIsHeard) {
    copy("tone-3s.wav", "three.wav");
    copy("tone-2s.wav", "two.wav");
    QElapsedTimer clock;
    ASSERT_NO_FATAL_FAILURE(playList("three.wav\ntwo.wav\n", clock));
    ASSERT_TRUE(pollUntil([&] { return m_player.position().value_or(0) > 2.8; }, 4000));
    EXPECT_NEAR(m_player.duration().value_or(-1), 3.0, 0.05);
    ASSERT_TRUE(m_player.setPosition(1.0));
    EXPECT_NEAR(m_player.duration().value_or(-1), 3.0, 0.05);
    EXPECT_NEAR(m_player.position().value_or(-1), 1.0, 0.1);
    QElapsedTimer sinceSeek;
    sinceSeek.start();
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(0) < 2.5; }, 5000));
    expectPlayedFor(sinceSeek, 2.0);
    EXPECT_NEAR(m_player.duration().value_or(-1), 2.0, 0.05);
    EXPECT_LT(m_player.position().value_or(-1), 0.3);
    EXPECT_EQ(m_player.playState(), PlayState::Playing);
}

// An undecodable entry handed over ahead is skipped once the entry before
// it has played out, not sooner.
TEST_F(GstPlaylist, ABadEntryHandedOverAheadIsSkippedAtTheEnd) {
    copy("tone-3s.wav", "three.wav");
    copy("random.bin", "noise.mp3");
    copy("tone-2s.wav", "two.wav");
    QElapsedTimer clock;
    ASSERT_NO_FATAL_FAILURE(playList("three.wav\nnoise.mp3\ntwo.wav\n", clock));
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(9) < 2.5; }, 6000));
    expectPlayedFor(clock, 3.0);
    EXPECT_NEAR(m_player.duration().value_or(-1), 2.0, 0.05);
    EXPECT_EQ(m_player.playState(), PlayState::Playing);
}

// Stop goes back to the first entry; play count repeats the whole list.
TEST_F(GstPlaylist, StopRewindsAndPlayCountRepeatsTheList) {
    copy("tone-1s.wav", "one.wav");
    copy("tone-2s.wav", "two.wav");
    ASSERT_TRUE(m_player.setFileName(playlist("one.wav\ntwo.wav\n")));
    ASSERT_TRUE(m_player.play());
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(0) > 1.5; }, 2000));
    ASSERT_TRUE(m_player.stop());
    EXPECT_NEAR(m_player.duration().value_or(-1), 1.0, 0.05);
    EXPECT_EQ(m_player.playState(), PlayState::Stopped);

    ASSERT_TRUE(m_player.setPlayCount(2));
    ASSERT_TRUE(m_player.setPosition(0.8));
    QElapsedTimer clock;
    ASSERT_TRUE(m_player.play());
    clock.start();
    // 0.2 s of one.wav, two.wav, one.wav again.
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(0) > 1.5; }, 3000));
    ASSERT_TRUE(pollUntil([&] { return m_player.duration().value_or(9) < 1.5; }, 4000));
    expectPlayedFor(clock, 2.2);
    EXPECT_EQ(m_player.playState(), PlayState::Playing);
}

} // namespace

TEST_F(GstPlaylist, StepsToTheNeighbouringPlayableEntryStoppedAtItsStart) {
    copy("tone-1s.wav", "one.wav");
    copy("tone-2s.wav", "two.wav");
    copy("tone-3s.wav", "three.wav");
    copy("random.bin", "broken.wav");
    ASSERT_TRUE(
        m_player.setFileName(playlist("one.wav\nmissing.wav\nbroken.wav\ntwo.wav\nthree.wav\n")));
    EXPECT_FALSE(m_player.hasPrevious());
    EXPECT_FALSE(m_player.previous()) << "nothing before the first entry";
    EXPECT_TRUE(m_player.hasNext());
    ASSERT_TRUE(m_player.play());
    // Over the missing entry and the one that does not decode.
    ASSERT_TRUE(m_player.next());
    EXPECT_EQ(m_player.currentEntry(), path("two.wav"));
    EXPECT_EQ(m_player.playState(), PlayState::Stopped);
    EXPECT_NEAR(m_player.position().value_or(-1), 0.0, 0.05);
    EXPECT_NEAR(m_player.duration().value_or(-1), 2.0, 0.05);
    ASSERT_TRUE(m_player.next());
    EXPECT_EQ(m_player.currentEntry(), path("three.wav"));
    EXPECT_FALSE(m_player.hasNext());
    // Past the last entry nothing changes, playing or not.
    ASSERT_TRUE(m_player.play());
    QThread::msleep(200);
    EXPECT_FALSE(m_player.next());
    EXPECT_EQ(m_player.currentEntry(), path("three.wav"));
    EXPECT_EQ(m_player.playState(), PlayState::Playing);
    EXPECT_GT(m_player.position().value_or(-1), 0.1);
    ASSERT_TRUE(m_player.previous());
    EXPECT_EQ(m_player.currentEntry(), path("two.wav"));
    // The broken entry counts as one that exists: stepping back finds it
    // cannot open and goes on to the first.
    ASSERT_TRUE(m_player.previous());
    EXPECT_EQ(m_player.currentEntry(), path("one.wav"));
    EXPECT_FALSE(m_player.hasPrevious());
}

TEST_F(GstPlaylist, SeeksWithinEveryKindThatSeeks) {
    for (const char *fixture :
         {"tone-3s.wav", "tone-3s-cbr.mp3", "tone-3s-vbr.mp3", "tone-3s.au"}) {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(m_player.setFileName(mediaFile(fixture)));
        EXPECT_TRUE(m_player.canSeek());
        EXPECT_EQ(m_player.currentEntry(), mediaFile(fixture));
        EXPECT_FALSE(m_player.hasNext()) << "a single file has no neighbours";
        ASSERT_TRUE(m_player.setPosition(2.0));
        EXPECT_NEAR(m_player.position().value_or(-1), 2.0, 0.05);
    }
    WaitingPlayer closed;
    EXPECT_FALSE(closed.canSeek());
    EXPECT_EQ(closed.currentEntry(), QString());
}

namespace {

// An entry that turns undecodable while the one before it plays (it was
// overwritten) is skipped, and the entry after it plays: the broken
// entry's failure is not taken for that entry's. A few rounds, since the
// broken entry's late errors come at varying times.
TEST_F(GstPlaylist, AnEntryBrokenWhileTheOneBeforePlaysIsSkipped) {
    copy("tone-3s.wav", "a.wav");
    copy("tone-2s.wav", "c.wav");
    QFile noise(mediaFile("random.bin"));
    ASSERT_TRUE(noise.open(QIODevice::ReadOnly));
    const QByteArray random = noise.readAll();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer clock;
        QFile::remove(path("b.wav"));
        copy("tone-1s.wav", "b.wav");
        ASSERT_NO_FATAL_FAILURE(playList("a.wav\nb.wav\nc.wav\n", clock));
        ASSERT_TRUE(pollUntil([&] { return m_player.position().value_or(0) > 1.5; }, 4000));
        QFile broken(path("b.wav"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(random);
        broken.close();
        ASSERT_TRUE(
            pollUntil([&] { return std::abs(m_player.duration().value_or(0) - 2.0) < 0.05; }, 6000))
            << "the entry after the broken one never played";
        EXPECT_EQ(m_player.playState(), PlayState::Playing);
        ASSERT_TRUE(m_player.stop());
    }
}

} // namespace
