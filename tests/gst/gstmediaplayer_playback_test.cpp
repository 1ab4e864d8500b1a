// Real playback of every file type the player opens, on the clocked output
// (a null output when the machine has no sound device), polled like the
// windows poll it.
#include "fixturename.h"
#include "mediafixtures.h"
#include "waitingplayer.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

struct Fixture {
    const char *name;
    double length; // seconds of decoded audio
};

class GstPlayback : public ::testing::TestWithParam<Fixture> {};

double positionOf(WaitingPlayer &player) {
    return player.position().value_or(-1.0);
}

TEST_P(GstPlayback, OpensPlaysPausesResumesAndStops) {
    const Fixture fixture = GetParam();
    WaitingPlayer player;
    ASSERT_TRUE(player.setFileName(mediaFile(fixture.name)));
    // The length is there as soon as the file name is set.
    ASSERT_TRUE(player.duration().has_value());
    EXPECT_NEAR(*player.duration(), fixture.length, 0.05);
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_NEAR(positionOf(player), 0.0, 0.01);

    QElapsedTimer clock;
    ASSERT_TRUE(player.play());
    clock.start();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    QThread::msleep(700);
    // Real time: the position follows the wall clock.
    EXPECT_NEAR(positionOf(player), clock.elapsed() / 1000.0, 0.15);

    ASSERT_TRUE(player.pause());
    EXPECT_EQ(player.playState(), PlayState::Paused);
    const double paused = positionOf(player);
    EXPECT_GT(paused, 0.4);
    QThread::msleep(300);
    EXPECT_NEAR(positionOf(player), paused, 0.02);

    ASSERT_TRUE(player.play());
    clock.restart();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    QThread::msleep(400);
    EXPECT_NEAR(positionOf(player), paused + clock.elapsed() / 1000.0, 0.15);

    // Stop, then position 0, as the Stop command does.
    ASSERT_TRUE(player.stop());
    ASSERT_TRUE(player.setPosition(0.0));
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_NEAR(positionOf(player), 0.0, 0.01);
    QThread::msleep(200);
    EXPECT_NEAR(positionOf(player), 0.0, 0.01);
    // The next play starts at the beginning.
    ASSERT_TRUE(player.play());
    clock.restart();
    QThread::msleep(300);
    EXPECT_NEAR(positionOf(player), clock.elapsed() / 1000.0, 0.15);
    // Length stays that of the file while it plays.
    EXPECT_NEAR(player.duration().value_or(-1), fixture.length, 0.05);
}

// Plays out to the end: stopped at the start, ready to play again.
TEST_P(GstPlayback, EndsStoppedAtTheStart) {
    const Fixture fixture = GetParam();
    WaitingPlayer player;
    ASSERT_TRUE(player.setFileName(mediaFile(fixture.name)));
    ASSERT_TRUE(player.setPosition(fixture.length - 0.5));
    EXPECT_NEAR(positionOf(player), fixture.length - 0.5, 0.05);
    QElapsedTimer clock;
    ASSERT_TRUE(player.play());
    clock.start();
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 3000));
    EXPECT_NEAR(clock.elapsed() / 1000.0, 0.5, 0.25);
    EXPECT_NEAR(positionOf(player), 0.0, 0.01);
    EXPECT_NEAR(player.duration().value_or(-1), fixture.length, 0.05);
    ASSERT_TRUE(player.play());
    EXPECT_EQ(player.playState(), PlayState::Playing);
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, GstPlayback,
    ::testing::Values(Fixture{"tone-3s.wav", 3.0}, Fixture{"tone-3s.au", 3.0},
                      Fixture{"tone-3s.snd", 3.0}, Fixture{"tone-3s-cbr.mp3", 3.0},
                      Fixture{"tone-3s-vbr.mp3", 3.0},
                      Fixture{"tone-3s-vbr-noxing.mp3", 1152.0 * 116 / 44100},
                      Fixture{"tone-3s.mp2", 1152.0 * 115 / 44100}, Fixture{"tone-3s.flac", 3.0},
                      Fixture{"tone-3s.ogg", 3.0}, Fixture{"tone-3s.opus", 3.0},
                      Fixture{"tone-3s.m4a", 3.0}, Fixture{"melody-3s.mid", 3.0},
                      Fixture{"melody-3s.rmi", 3.0}),
    [](const ::testing::TestParamInfo<Fixture> &info) { return fixtureTestName(info.param.name); });

TEST(GstPlayCount, PlaysTheGivenNumberOfTimes) {
    struct Case {
        qint32 count;
        int wraps;         // position jumps back to the start while playing
        bool stillPlaying; // once watched for that many wraps
    };
    // tone-1s.wav, watched until it stops or has wrapped as often as its
    // count allows. The sound runs at the clock's pace: the end cannot come
    // sooner than the count's seconds, and a loaded machine makes it late
    // by far less than an open given up (5 s).
    for (const Case c : {Case{1, 0, false}, Case{2, 1, false}, Case{9999999, 2, true}}) {
        SCOPED_TRACE(c.count);
        WaitingPlayer player;
        ASSERT_TRUE(player.setPlayCount(c.count));
        ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
        QElapsedTimer clock;
        ASSERT_TRUE(player.play());
        clock.start();
        int wraps = 0;
        double last = 0;
        qint64 stoppedAt = -1;
        while (clock.elapsed() < 8000 && stoppedAt < 0 && wraps < (c.stillPlaying ? c.wraps : 99)) {
            QThread::msleep(35);
            const double now = positionOf(player);
            const bool playing = player.playState() == PlayState::Playing;
            if (playing && now >= 0 && now + 0.5 < last)
                ++wraps;
            if (now >= 0)
                last = now;
            if (!playing)
                stoppedAt = clock.elapsed();
        }
        EXPECT_EQ(wraps, c.wraps);
        EXPECT_EQ(player.playState(), c.stillPlaying ? PlayState::Playing : PlayState::Stopped);
        const double seconds = (c.stillPlaying ? clock.elapsed() : stoppedAt) / 1000.0;
        const double expected = c.stillPlaying ? c.wraps : c.count;
        EXPECT_GE(seconds, expected - 0.1);
        EXPECT_LE(seconds, expected + 1.5);
    }
}

TEST(GstPlayCount, CountSetAfterOpeningStillRepeats) {
    WaitingPlayer player;
    ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
    ASSERT_TRUE(player.setPlayCount(2));
    QElapsedTimer clock;
    ASSERT_TRUE(player.play());
    clock.start();
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 8000));
    // Both plays heard: not sooner than 2 s, and not seconds late.
    EXPECT_GE(clock.elapsed() / 1000.0, 1.9);
    EXPECT_LE(clock.elapsed() / 1000.0, 3.5);
}

// A file of a few samples in Loop starts over and over; each start is a new
// stream, and without a floor on how often they come they follow each other
// thousands of times a second, keeping a core busy playing silence. Counted
// as the new streams reaching a clocked sink in a second.
GstPadProbeReturn countStreamStart(GstPad *, GstPadProbeInfo *info, gpointer data) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_STREAM_START)
        ++*static_cast<std::atomic<int> *>(data);
    return GST_PAD_PROBE_OK;
}

TEST(GstPlayCount, LoopingAFewSamplesDoesNotSpin) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One sample, mono, 16 bits, 44.1 kHz.
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(2) << qint16(1000);
    QFile file(dir.filePath("one-sample.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
    file.close();

    std::atomic<int> starts{0};
    WaitingPlayer player([&starts] {
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, nullptr);
        GstPad *pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, countStreamStart, &starts,
                          nullptr);
        gst_object_unref(pad);
        return sink;
    });
    ASSERT_TRUE(player.setPlayCount(9999999));
    ASSERT_TRUE(player.setFileName(file.fileName()));
    ASSERT_TRUE(player.play());
    QThread::msleep(300); // past the start-up
    const int before = starts;
    QThread::msleep(1000);
    const int inASecond = starts - before;
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_GT(inASecond, 0) << "not looping";
    // A few tens at most, where there were thousands.
    EXPECT_LT(inASecond, 100);
}

TEST(GstPosition, SeeksAndRejectsBadPositions) {
    for (const char *name :
         {"tone-3s.wav", "tone-3s.au", "tone-3s-vbr-noxing.mp3", "tone-3s.mp2", "melody-3s.mid",
          "tone-3s.flac", "tone-3s.ogg", "tone-3s.opus", "tone-3s.m4a"}) {
        SCOPED_TRACE(name);
        WaitingPlayer player;
        ASSERT_TRUE(player.setFileName(mediaFile(name)));
        ASSERT_TRUE(player.setPosition(2.0));
        EXPECT_NEAR(positionOf(player), 2.0, 0.05);
        EXPECT_EQ(player.playState(), PlayState::Stopped);
        EXPECT_FALSE(player.setPosition(-1.0));
        EXPECT_FALSE(player.setPosition(std::nan("")));
        EXPECT_NEAR(positionOf(player), 2.0, 0.05);
        // Past the end: the end.
        ASSERT_TRUE(player.setPosition(100.0));
        EXPECT_NEAR(positionOf(player), *player.duration(), 0.05);
    }
}

} // namespace
