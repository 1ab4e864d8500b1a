// The player's seams: jobs of a closed playlist, file checks of a long one,
// opens and seeks that take their time, and a player destroyed while its
// length scan or its preroll is under way. Each case holds the engine at
// the moment that matters with a latch rather than a timing.
#include "mediafixtures.h"
#include "mpeglength.h"
#include "pollingloop.h"
#include "scratchmediatest.h"
#include "teardownworker.h"
#include "waitingplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Held shut until opened; a waiter gives up after `timeoutMs`.
class Latch {
public:
    void open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool wait(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A command's outcome as it comes back to the test's thread.
struct Heard {
    std::optional<bool> outcome;
    MediaPlayer::Outcome recorder() {
        return [this](bool ok) { outcome = ok; };
    }
};

class GstSeam : public ScratchMediaTest {
protected:
    QString longMp3() {
        QFile piece(mediaFile("tone-3s-cbr.mp3"));
        EXPECT_TRUE(piece.open(QIODevice::ReadOnly));
        return write("long.mp3", piece.readAll().repeated(20));
    }
};

// A length scan still running when the playlist is closed finishes after
// the close: its result belongs to a generation that is gone and must not
// be written into the (now empty) table of lengths.
TEST_F(GstSeam, AScanThatEndsAfterTheListClosedChangesNothing) {
    const QString slow = longMp3();
    Latch scanStarted, release;
    WaitingPlayer::Options options;
    options.lengthScan = [&](const QString &fileName, const std::atomic<bool> &) {
        if (fileName == slow) {
            scanStarted.open();
            release.wait(10000); // deaf to cancelling: it ends when it ends
            return std::optional<double>(60.0);
        }
        return MpegLength::scan(fileName);
    };
    WaitingPlayer player(options);
    ASSERT_TRUE(player.setFileName(playlist({mediaFile("tone-1s-cbr.mp3"), slow})));
    ASSERT_TRUE(player.play());
    // The second entry is scanned while the first one plays.
    ASSERT_TRUE(scanStarted.wait(10000));
    EXPECT_FALSE(player.setFileName("/nonexistent/gone.mp3"));
    EXPECT_EQ(player.playState(), PlayState::NoFile);
    release.open();
    // The late result has reached the playback thread by the time a later
    // command is carried out there.
    QThread::msleep(100);
    EXPECT_FALSE(player.play());
    EXPECT_EQ(player.playState(), PlayState::NoFile);
    ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
    EXPECT_NEAR(player.duration().value_or(-1), 1.0, 0.05);
}

// The checks for the current entry's neighbours may hang (a network mount
// that went away): the getters answer meanwhile, from the last view.
TEST_F(GstSeam, GettersAnswerWhileTheNeighboursAreChecked) {
    const QString hanging = m_dir.filePath("mount/hanging.wav");
    Latch checking, release;
    std::atomic<bool> timedOut{false};
    WaitingPlayer::Options options;
    options.present = [&](const QString &fileName) {
        if (fileName == hanging) {
            checking.open();
            timedOut = !release.wait(10000);
            return false;
        }
        return QFileInfo(fileName).isFile();
    };
    WaitingPlayer player(options);
    player.GstMediaPlayer::setFileName(playlist({mediaFile("tone-1s.wav"), hanging}));
    ASSERT_TRUE(checking.wait(10000));
    player.position();
    player.duration();
    player.playState();
    player.hasNext();
    const bool answeredWhileChecking = !timedOut;
    release.open();
    EXPECT_TRUE(answeredWhileChecking);
    EXPECT_TRUE(player.stop()); // the open is done by the time the stop is
    EXPECT_FALSE(player.hasNext());
}

// Opening a file that never prerolls takes the whole preroll wait: the
// command returns at once, the loop keeps running, and the failure comes
// back to the loop's thread when it is known.
TEST_F(GstSeam, AnOpenThatNeverPrerollsLeavesTheLoopRunning) {
    const QString midi = write("f4.mid", SpinningMidi);
    WaitingPlayer::Options options;
    options.admits = [](const QString &) { return true; };
    WaitingPlayer player(options);
    Heard heard;
    QString failed;
    QObject::connect(&player, &MediaPlayer::openFailed,
                     [&](const QString &fileName, const QString &) { failed = fileName; });
    player.GstMediaPlayer::setFileName(midi, heard.recorder());
    EXPECT_FALSE(heard.outcome) << "the command waited for the open";
    PollingLoop loop;
    ASSERT_TRUE(loop.run(
        player, [&] { return heard.outcome.has_value(); }, 15000));
    EXPECT_FALSE(*heard.outcome);
    EXPECT_EQ(failed, midi);
    EXPECT_GT(loop.ticks, 100); // the wait is five seconds, at a tick per 10 ms
    EXPECT_EQ(player.playState(), PlayState::NoFile);
}

// A seek waits for the pipeline to preroll again; held up in the sink, it
// holds up neither the command nor the loop, and the jump is told when done.
TEST_F(GstSeam, ASlowSeekLeavesTheLoopRunning) {
    GstElement *identity = nullptr;
    WaitingPlayer::Options options;
    options.sinkFactory = [&identity] {
        GstElement *bin = gst_parse_bin_from_description(
            "identity name=slow ! audioconvert ! fakesink sync=true", TRUE, nullptr);
        identity = gst_bin_get_by_name(GST_BIN(bin), "slow");
        return bin;
    };
    WaitingPlayer player(options);
    ASSERT_TRUE(player.setFileName(mediaFile("tone-3s.wav")));
    ASSERT_NE(identity, nullptr);
    std::optional<double> jumped;
    QObject::connect(&player, &MediaPlayer::positionJumped, [&](double s) { jumped = s; });
    g_object_set(identity, "sleep-time", guint(1500000), nullptr); // per buffer, 1.5 s
    Heard heard;
    player.GstMediaPlayer::setPosition(1.0, heard.recorder());
    EXPECT_FALSE(heard.outcome) << "the command waited for the seek";
    PollingLoop loop;
    ASSERT_TRUE(loop.run(
        player, [&] { return heard.outcome.has_value(); }, 15000));
    g_object_set(identity, "sleep-time", guint(0), nullptr);
    gst_object_unref(identity);
    EXPECT_TRUE(*heard.outcome);
    EXPECT_GT(loop.ticks, 30);
    ASSERT_TRUE(jumped);
    EXPECT_NEAR(*jumped, 1.0, 0.05);
}

// Destroying a player while its length scan runs cancels the scan and
// returns without waiting for it; one destroyed mid-preroll (a file that
// never prerolls) is finished on a worker too.
TEST_F(GstSeam, DestroyingAPlayerWaitsNeitherForItsScanNorItsPreroll) {
    const QString slow = longMp3();
    Latch scanStarted, scanMayEnd;
    std::atomic<bool> scanEnded{false}, cancelSeen{false};
    WaitingPlayer::Options options;
    options.lengthScan = [&](const QString &, const std::atomic<bool> &cancelled) {
        scanStarted.open();
        for (int i = 0; i < 3000 && !cancelled; ++i)
            QThread::msleep(10); // thirty seconds unless cancelled
        cancelSeen = bool(cancelled);
        // Held until the test has looked: a destructor that waited for the
        // scan would still be waiting then.
        scanMayEnd.wait(10000);
        scanEnded = true;
        return std::optional<double>();
    };
    auto scanning = std::make_unique<WaitingPlayer>(options);
    scanning->GstMediaPlayer::setFileName(slow);
    ASSERT_TRUE(scanStarted.wait(10000));
    scanning.reset();
    EXPECT_FALSE(scanEnded) << "the destructor waited for the scan";
    scanMayEnd.open();

    WaitingPlayer::Options unchecked;
    unchecked.admits = [](const QString &) { return true; };
    auto prerolling = std::make_unique<WaitingPlayer>(unchecked);
    prerolling->GstMediaPlayer::setFileName(write("f4.mid", SpinningMidi));
    QThread::msleep(300);
    prerolling.reset();

    EXPECT_TRUE(TeardownWorker::waitIdle(10000));
    EXPECT_TRUE(scanEnded);
    EXPECT_TRUE(cancelSeen);
}

} // namespace
