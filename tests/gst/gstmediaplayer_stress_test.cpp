// Players opened, stepped, sought and destroyed in a random order (from a
// fixed seed), with commands given faster than they are carried out: every
// command is answered, nothing hangs, and every player is finished. Run
// under the sanitizers, this is the search for use after free and leaks at
// the seams between the window's thread, the playback thread and the
// workers.
#include "mediafixtures.h"
#include "teardownworker.h"
#include "waitingplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(GstStress, RandomCommandsAndDestructionsLeaveNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath("list.m3u");
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((mediaFile("tone-1s.wav") + "\nmissing.wav\n" + mediaFile("tone-1s-cbr.mp3") +
                    "\n" + mediaFile("random.bin") + "\n" + mediaFile("tone-2s.wav") + "\n")
                       .toUtf8());
    }
    const QStringList files{list,
                            mediaFile("tone-1s.wav"),
                            mediaFile("tone-1s-cbr.mp3"),
                            mediaFile("tone-3s.flac"),
                            mediaFile("random.bin"),
                            dir.filePath("gone.wav")};

    WaitingPlayer::Options options;
    // Unclocked: entries end within milliseconds, so hand-overs, repeats and
    // ends of the run come among the commands.
    options.sinkFactory = [] {
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", FALSE, nullptr);
        return sink;
    };
    std::mt19937 random(17);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    std::unique_ptr<WaitingPlayer> players[3];
    int answered = 0;
    const MediaPlayer::Outcome count = [&answered](bool) { ++answered; };
    int given = 0;
    for (int round = 0; round < 4000; ++round) {
        std::unique_ptr<WaitingPlayer> &player = players[pick(3)];
        if (!player)
            player = std::make_unique<WaitingPlayer>(options);
        MediaPlayer &media = *player;
        switch (pick(12)) {
        case 0:
        case 1:
            media.setFileName(files[pick(int(files.size()))], count);
            break;
        case 2:
            media.play(count);
            break;
        case 3:
            media.pause(count);
            break;
        case 4:
            media.stop(count);
            break;
        case 5:
            media.setPosition(pick(30) / 10.0, count);
            break;
        case 6:
            media.next(count);
            break;
        case 7:
            media.previous(count);
            break;
        case 8:
            media.setVolume(-pick(5000));
            media.setPlayCount(pick(2) ? 1 : PlayCount::Forever);
            continue;
        case 9:
            media.position();
            media.duration();
            media.playState();
            media.hasNext();
            continue;
        case 10:
            QCoreApplication::processEvents();
            continue;
        case 11:
            player.reset(); // with whatever it was still doing
            continue;
        }
        ++given;
        if (round % 100 == 99) {
            ASSERT_TRUE(player->settle(30000)) << "a command was never answered";
        }
    }
    for (std::unique_ptr<WaitingPlayer> &player : players) {
        if (player) {
            ASSERT_TRUE(player->settle(30000)) << "a command was never answered";
        }
    }
    // Those given to a player destroyed before it answered went with it.
    EXPECT_GT(answered, 0);
    EXPECT_LE(answered, given);
    for (std::unique_ptr<WaitingPlayer> &player : players)
        player.reset();
    EXPECT_TRUE(TeardownWorker::waitIdle(30000)) << "a player was never finished";
}

} // namespace
