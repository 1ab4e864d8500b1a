// Failures reported to the caller, cheap construction, and no leaks of
// threads or descriptors across many opens.
#include "teardownworker.h"
#include "waitingplayer.h"
#include "logcapture.h"
#include "mediafixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

qsizetype entriesIn(const char *folder) {
    return QDir(QString::fromLatin1(folder))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .size();
}

TEST(GstFailure, NothingWorksWithoutAFileButVolumeAndPlayCount) {
    // Each case runs in its own process under ctest; run together, an
    // earlier case has already started GStreamer.
    if (gst_is_initialized())
        GTEST_SKIP() << "GStreamer already running in this process";
    WaitingPlayer player;
    EXPECT_TRUE(player.setVolume(-500));
    EXPECT_TRUE(player.setPlayCount(9999999));
    EXPECT_EQ(player.playState(), PlayState::NoFile);
    EXPECT_FALSE(player.play());
    EXPECT_FALSE(player.pause());
    EXPECT_FALSE(player.stop());
    EXPECT_FALSE(player.position().has_value());
    EXPECT_FALSE(player.setPosition(0.0));
    EXPECT_FALSE(player.duration().has_value());
    // None of that needed GStreamer.
    EXPECT_FALSE(gst_is_initialized());
}

TEST(GstFailure, RejectsPlayCountsBelowOne) {
    WaitingPlayer player;
    EXPECT_FALSE(player.setPlayCount(0));
    EXPECT_FALSE(player.setPlayCount(-1));
    EXPECT_TRUE(player.setPlayCount(1));
}

TEST(GstFailure, UnplayableFilesFailQuicklyAndCloseTheOldOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray random = [] {
        QFile file(mediaFile("random.bin"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    ASSERT_FALSE(random.isEmpty());
    struct Case {
        const char *name;
        QByteArray bytes; // written unless null
    };
    const Case cases[] = {
        {"missing.wav", QByteArray()},
        {"random.mp3", random},
        {"random.wav", random},
        {"random.mid", random},
        {"random.au", random},
        {"empty.mp3", QByteArray("")},
        {"text.wav", QByteArray("RIFF this is not a wave file\n")},
        {"truncated.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)},
    };
    WaitingPlayer player;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        if (!c.bytes.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(player.setFileName(path));
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(player.playState(), PlayState::NoFile);
        EXPECT_FALSE(player.play());
        EXPECT_FALSE(player.duration().has_value());
    }
    // A folder is not a file either.
    EXPECT_FALSE(player.setFileName(dir.path()));
    // And the player still works afterwards.
    ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
    EXPECT_TRUE(player.play());
}

// What GStreamer reports about a file that fails reaches the log, with the
// file's name, in the playback category.
TEST(GstFailure, ErrorsAreLoggedWithTheirFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("text.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF this is not a wave file\n");
    file.close();
    WaitingPlayer player;
    const LogCapture log;
    EXPECT_FALSE(player.setFileName(path));
    const QList<LogCapture::Entry> logged = log.of("kovra.playback");
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [&](const LogCapture::Entry &entry) {
                                return entry.type == QtWarningMsg && entry.text.contains(path) &&
                                       entry.text.contains("error", Qt::CaseInsensitive);
                            }))
        << "logged: " << logged.size();
}

// Opening file after file reuses one pipeline: no thread or descriptor
// more after 200 opens than after the first few. Under AddressSanitizer,
// which unwinds the stack of every allocation, fewer rounds show the same.
#ifdef __SANITIZE_ADDRESS__
constexpr int kOpens = 50;
#else
constexpr int kOpens = 200;
#endif
TEST(GstResources, ManyOpensKeepThreadsAndDescriptorsFlat) {
    const QString files[] = {mediaFile("tone-1s.wav"), mediaFile("tone-1s-cbr.mp3"),
                             mediaFile("tone-3s.au"), mediaFile("melody-3s.mid")};
    WaitingPlayer player;
    WaitingPlayer measurer; // a second instance, as the playlist editor has
    auto openRound = [&](int i) {
        const QString &file = files[i % 4];
        ASSERT_TRUE(player.setFileName(file));
        ASSERT_TRUE(measurer.setFileName(files[(i + 1) % 4]));
        ASSERT_TRUE(measurer.duration().has_value());
        if (i % 10 == 0) {
            ASSERT_TRUE(player.play());
            QThread::msleep(30);
        }
        if (i % 7 == 0) {
            EXPECT_FALSE(player.setFileName(file + ".missing"));
        }
    };
    for (int i = 0; i < 8; ++i)
        openRound(i);
    QThread::msleep(100);
    const qsizetype threads = entriesIn("/proc/self/task");
    const qsizetype descriptors = entriesIn("/proc/self/fd");
    for (int i = 0; i < kOpens; ++i)
        openRound(i);
    QThread::msleep(100);
    EXPECT_LE(entriesIn("/proc/self/task"), threads + 2);
    EXPECT_LE(entriesIn("/proc/self/fd"), descriptors + 2);
}

// Players made and dropped one after another leave nothing behind.
TEST(GstResources, DroppedPlayersLeaveNothingBehind) {
    auto useOne = [] {
        WaitingPlayer player;
        ASSERT_TRUE(player.setFileName(mediaFile("tone-1s.wav")));
        ASSERT_TRUE(player.play());
        QThread::msleep(20);
    };
    // Players are finished on a worker once dropped.
    for (int i = 0; i < 5; ++i)
        useOne();
    ASSERT_TRUE(TeardownWorker::waitIdle(10000));
    QThread::msleep(100);
    const qsizetype threads = entriesIn("/proc/self/task");
    const qsizetype descriptors = entriesIn("/proc/self/fd");
    for (int i = 0; i < 50; ++i)
        useOne();
    ASSERT_TRUE(TeardownWorker::waitIdle(10000));
    QThread::msleep(100);
    EXPECT_LE(entriesIn("/proc/self/task"), threads + 2);
    EXPECT_LE(entriesIn("/proc/self/fd"), descriptors + 2);
}

} // namespace
