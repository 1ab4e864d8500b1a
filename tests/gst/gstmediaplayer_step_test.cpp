// The player as the window's event loop sees it: stepping to the next entry
// (its preroll and length scan) happens beside the loop, never inside one
// of its getter calls, and a file whose decoder never prerolls is given up
// without taking the loop or the player with it.
#include "mediafixtures.h"
#include "mpeglength.h"
#include "pollingloop.h"
#include "scratchmediatest.h"
#include "waitingplayer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

bool admitAll(const QString &) {
    return true;
}

class GstStep : public ScratchMediaTest {};

// A playlist steps from a 1-second entry into a 5-minute MP3 whose length
// scan takes its time (as from a cold disk): the scan runs off the loop's
// thread, and the loop keeps polling while it runs.
TEST_F(GstStep, TheLengthScanOfTheNextEntryRunsBesideTheLoop) {
    QFile piece(mediaFile("tone-3s-cbr.mp3"));
    ASSERT_TRUE(piece.open(QIODevice::ReadOnly));
    const QByteArray three = piece.readAll();
    const QString longMp3 = write("long.mp3", three.repeated(100));

    std::atomic<bool> scanning{false};
    std::atomic<bool> scannedOnLoopThread{false};
    const std::thread::id loopThread = std::this_thread::get_id();
    GstMediaPlayer::Options options;
    options.lengthScan = [&](const QString &fileName, const std::atomic<bool> &) {
        scanning = true;
        scannedOnLoopThread = scannedOnLoopThread || std::this_thread::get_id() == loopThread;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const std::optional<double> length = MpegLength::scan(fileName);
        scanning = false;
        return length;
    };
    WaitingPlayer player(options);
    ASSERT_TRUE(player.setFileName(playlist({mediaFile("tone-1s.wav"), longMp3})));
    ASSERT_TRUE(player.play());

    PollingLoop loop;
    int ticksWhileScanning = 0;
    const bool stepped = loop.run(
        player, [&] { return player.duration().value_or(0) > 250; }, 8000,
        [&] { ticksWhileScanning += scanning ? 1 : 0; });
    ASSERT_TRUE(stepped) << "the long entry never came";
    EXPECT_FALSE(scannedOnLoopThread);
    EXPECT_GT(ticksWhileScanning, 10);
    EXPECT_LT(loop.longestGapMs, 500);
    // A hundred 3-second pieces, each with its encoder's padding frames.
    EXPECT_GT(*player.duration(), 299.9);
    EXPECT_LT(*player.duration(), 310.0);
    EXPECT_EQ(player.playState(), PlayState::Playing);
}

// The spinning MIDI file, let through to the decoder: opened by name it
// fails once the preroll wait is over, through a playlist the run goes on
// with the next entry, and the loop keeps polling all the while.
TEST_F(GstStep, AFileThatNeverPrerollsIsGivenUp) {
    const QString midi = write("f4.mid", SpinningMidi);
    GstMediaPlayer::Options options;
    options.admits = admitAll;
    WaitingPlayer player(options);
    EXPECT_FALSE(player.setFileName(midi));
    EXPECT_EQ(player.playState(), PlayState::NoFile);

    ASSERT_TRUE(
        player.setFileName(playlist({mediaFile("tone-1s.wav"), midi, mediaFile("tone-2s.wav")})));
    ASSERT_TRUE(player.play());
    PollingLoop loop;
    const bool stepped = loop.run(
        player, [&] { return player.duration().value_or(0) > 1.5; }, 12000);
    ASSERT_TRUE(stepped) << "the entry after the stuck one never came";
    // The preroll wait lasts seconds; the loop never waited for it.
    EXPECT_LT(loop.longestGapMs, 1000);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_NEAR(*player.duration(), 2.0, 0.05);
    // The player still opens and stops.
    ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(player.stop());
}

// With the default check the same file never reaches the decoder: it fails
// at once, well before any preroll wait would be over.
TEST_F(GstStep, TheDefaultCheckRefusesTheSpinningMidiFile) {
    const QString midi = write("f4.mid", SpinningMidi);
    WaitingPlayer player;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(player.setFileName(midi));
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_TRUE(player.setFileName(playlist({midi, mediaFile("tone-1s.wav")})));
    EXPECT_NEAR(player.duration().value_or(-1), 1.0, 0.05);
    ASSERT_TRUE(player.setFileName(mediaFile("melody-3s.mid")));
    EXPECT_NEAR(player.duration().value_or(-1), 3.0, 0.05);
}

} // namespace
