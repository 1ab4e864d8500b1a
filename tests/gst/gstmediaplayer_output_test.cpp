// What the player sends to its audio sink, measured by a test-only sink
// that does not sync, so that each file plays through at once.
#include "mediafixtures.h"
#include "probesink.h"
#include "waitingplayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <string>

namespace {

// Plays the file through to its end on a probe and returns what came out.
ProbeSink::Stats playThrough(const QString &name, qint32 volume, qint32 playCount = 1,
                             bool tuning = false) {
    ProbeSink probe;
    WaitingPlayer player([&probe] { return probe.create(); });
    player.setTuningFilters(tuning);
    EXPECT_TRUE(player.setVolume(volume)); // before any file: remembered
    EXPECT_TRUE(player.setPlayCount(playCount));
    EXPECT_TRUE(player.setFileName(mediaFile(name)));
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 10000, 5));
    return probe.stats();
}

TEST(GstOutput, VolumeIsHundredthsOfADecibel) {
    const ProbeSink::Stats unity = playThrough("tone-3s.wav", 0);
    ASSERT_GT(unity.samples, 0u);
    // The fixture's own level: two sines at -12 dBFS peak, -15 dBFS RMS.
    EXPECT_NEAR(unity.rmsDb(), -15.05, 0.3);
    for (const qint32 volume : {-100, -500, -2000, -5000}) {
        SCOPED_TRACE(volume);
        const ProbeSink::Stats quieter = playThrough("tone-3s.wav", volume);
        EXPECT_NEAR(quieter.rmsDb() - unity.rmsDb(), volume / 100.0, 0.5);
    }
}

TEST(GstOutput, VolumeChangesWhileOpen) {
    // What was decoded for the preroll before the change keeps its gain.
    ProbeSink probe(200 * GST_MSECOND);
    WaitingPlayer player([&probe] { return probe.create(); });
    ASSERT_TRUE(player.setFileName(mediaFile("tone-3s.wav")));
    ASSERT_TRUE(player.setVolume(-1000));
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 10000, 5));
    EXPECT_NEAR(probe.stats().rmsDb(), -15.05 - 10.0, 0.5);
}

// The volume holds for every entry of a playlist, not only the first.
TEST(GstOutput, VolumeHoldsAcrossPlaylistEntries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile list(dir.filePath("two.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((mediaFile("tone-1s.wav") + "\n" + mediaFile("tone-2s.wav") + "\n").toUtf8());
    list.close();
    ProbeSink probe;
    WaitingPlayer player([&probe] { return probe.create(); });
    ASSERT_TRUE(player.setVolume(-1000));
    ASSERT_TRUE(player.setFileName(list.fileName()));
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 10000, 5));
    const ProbeSink::Stats stats = probe.stats();
    EXPECT_NEAR(double(stats.frames), 3 * 44100.0, 2 * 1152.0);
    EXPECT_NEAR(stats.rmsDb(), -15.05 - 10.0, 0.5);
}

// Repeats follow without a gap: the output is the file's samples n times
// over, one buffer right after the other; as exactly while the Equalizer
// window is open and the sound reaches the sink in short pieces.
TEST(GstOutput, RepeatsWithoutAGap) {
    for (const bool tuning : {false, true})
        for (const char *name : {"tone-1s.wav", "tone-1s-cbr.mp3"}) {
            SCOPED_TRACE(std::string(name) + (tuning ? ", tuning" : ""));
            const ProbeSink::Stats stats = playThrough(name, 0, 3, tuning);
            EXPECT_NEAR(double(stats.frames), 3 * 44100.0, 3 * 1152.0);
            EXPECT_LT(stats.largestGap, 2 * GST_MSECOND);
            EXPECT_NEAR(double(stats.runningEnd) / GST_SECOND, 3.0, 0.06);
            if (tuning) {
                EXPECT_LE(stats.longestBuffer, 30 * GST_MSECOND);
            }
        }
}

// The next entry is opened when the one playing has been read to its end;
// what was read but not yet heard must carry playback over that open. Here
// the open is held up by 450 ms (a loaded desktop): the next entry's sound
// still comes in time, on a sink that plays in real time.
TEST(GstOutput, ASlowHandOverStillComesInTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile list(dir.filePath("two.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    const QString second = mediaFile("tone-1s.wav");
    list.write((mediaFile("tone-2s.wav") + "\n" + second + "\n").toUtf8());
    list.close();
    ProbeSink probe;
    probe.syncToClock();
    GstMediaPlayer::Options options;
    options.sinkFactory = [&probe] { return probe.create(); };
    options.admits = [second](const QString &fileName) {
        if (fileName == second)
            QThread::msleep(450);
        return true;
    };
    WaitingPlayer player(options);
    ASSERT_TRUE(player.setFileName(list.fileName()));
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 15000, 5));
    const ProbeSink::Stats stats = probe.stats();
    EXPECT_NEAR(double(stats.frames), 3 * 44100.0, 2 * 1152.0);
    EXPECT_LT(stats.largestGap, 2 * GST_MSECOND);
    EXPECT_LT(stats.latestArrival, 200 * GST_MSECOND);
}

// MIDI comes out at a level comparable to recorded audio, not some 25 dB
// below it, and without clipping.
TEST(GstOutput, MidiIsAboutAsLoudAsRecordedAudio) {
    const ProbeSink::Stats tone = playThrough("tone-3s.wav", 0);
    for (const char *name : {"melody-3s.mid", "melody-3s.rmi"}) {
        SCOPED_TRACE(name);
        const ProbeSink::Stats midi = playThrough(name, 0);
        ASSERT_GT(midi.samples, 0u);
        EXPECT_NEAR(midi.rmsDb(), tone.rmsDb(), 10.0);
        EXPECT_LT(midi.peak, 1.0);
    }
}

} // namespace
