// The longest stall of an event loop that polls the player as the player
// window does (position and length every 35 ms, state every 200 ms) while a
// playlist steps from a 2-second entry into a 2-hour MP3, with the file's
// pages in the cache (warm) and dropped from it (cold), beside the longest
// stall of the same loop while nothing but playback happens (idle).
//
//   bench_playbackstall [benchmark flags]
//
// The media are made on the first run in KOVRA_BENCH_MEDIA (default
// /tmp/kovra-bench-media): a 10-minute MP3 from sox and lame, written twelve
// times over into one 2-hour file.
#include "heartbeat.h"
#include "waitingplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

QString mediaDir() {
    const QString dir = qEnvironmentVariable("KOVRA_BENCH_MEDIA", "/tmp/kovra-bench-media");
    QDir().mkpath(dir);
    return dir;
}

bool run(const QString &command) {
    return QProcess::execute("sh", {"-c", command}) == 0;
}

// The playlist "short entry, then the long one"; empty when the tools fail.
QString stepPlaylist() {
    const QDir dir(mediaDir());
    const QString list = dir.filePath("step.m3u");
    if (QFile::exists(list))
        return list;
    const QString ten = dir.filePath("ten.mp3");
    const QString lng = dir.filePath("long.mp3");
    const QString two = dir.filePath("two.wav");
    if (!run(QString("sox -q -n -r 44100 -c 2 -b 16 -t wav - synth 600 sine 440 sine 660 | "
                     "lame --quiet -b 128 - '%1'")
                 .arg(ten)) ||
        !run(QString("for i in 1 2 3 4 5 6 7 8 9 10 11 12; do cat '%1'; done > '%2'")
                 .arg(ten, lng)) ||
        !run(QString("sox -q -n -r 44100 -c 2 -b 16 '%1' synth 2 sine 440").arg(two)))
        return QString();
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write((two + "\n" + lng + "\n").toUtf8());
    return list;
}

// Drops the file's pages from the page cache: all caches when the machine
// lets us, else this file's clean pages.
void dropFromCache(const QString &fileName) {
    ::sync();
    QFile drop("/proc/sys/vm/drop_caches");
    if (drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2)
        return;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Runs the event loop with the window's polling until `done` holds (checked
// on every heartbeat) or `timeoutMs` passes; returns the longest gap between
// two heartbeats in milliseconds, or -1 on a timeout.
double longestStall(MediaPlayer &player, const std::function<bool()> &done, int timeoutMs) {
    QTimer position, status;
    QObject::connect(&position, &QTimer::timeout, [&] {
        player.position();
        player.duration();
    });
    QObject::connect(&status, &QTimer::timeout, [&] { player.playState(); });
    position.start(35);
    status.start(200);
    const Heartbeat beats = Heartbeat::run([&](qint64) { return done(); }, timeoutMs);
    return beats.timedOut ? -1.0 : beats.longestMs;
}

// The longest stall of all runs, and the median run's, which a busy
// machine disturbs less.
void report(benchmark::State &state, std::vector<double> stalls) {
    if (stalls.empty())
        return;
    std::sort(stalls.begin(), stalls.end());
    state.counters["stall_ms"] = stalls.back();
    state.counters["median_ms"] = stalls[stalls.size() / 2];
}

enum class Cache { Warm, Cold };

void BM_StepIntoLongMp3(benchmark::State &state, Cache cache) {
    const QString list = stepPlaylist();
    if (list.isEmpty()) {
        state.SkipWithError("cannot make the media (sox, lame)");
        return;
    }
    const QString longFile = QDir(mediaDir()).filePath("long.mp3");
    std::vector<double> stalls;
    for (auto _ : state) {
        state.PauseTiming();
        WaitingPlayer player;
        if (cache == Cache::Warm)
            run(QString("cat '%1' > /dev/null").arg(longFile));
        else
            dropFromCache(longFile);
        if (!player.setFileName(list) || !player.setPosition(1.7) || !player.play()) {
            state.SkipWithError("cannot play the playlist");
            break;
        }
        state.ResumeTiming();
        // The step is over once the long entry's length shows, and a little
        // later the loop has taken in whatever followed it.
        QElapsedTimer after;
        const double stall = longestStall(
            player,
            [&] {
                if (!after.isValid() && player.duration().value_or(0) > 3600)
                    after.start();
                return after.isValid() && after.elapsed() > 300;
            },
            20000);
        if (stall < 0) {
            state.SkipWithError("the playlist did not step");
            break;
        }
        stalls.push_back(stall);
    }
    report(state, stalls);
}

// The same loop while the long file plays on and nothing else happens.
void BM_Idle(benchmark::State &state) {
    const QString list = stepPlaylist();
    if (list.isEmpty()) {
        state.SkipWithError("cannot make the media (sox, lame)");
        return;
    }
    std::vector<double> stalls;
    for (auto _ : state) {
        WaitingPlayer player;
        if (!player.setFileName(QDir(mediaDir()).filePath("long.mp3")) || !player.play()) {
            state.SkipWithError("cannot play");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        stalls.push_back(longestStall(
            player, [&] { return clock.elapsed() > 2000; }, 5000));
    }
    report(state, stalls);
}

BENCHMARK(BM_Idle)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepIntoLongMp3, warm, Cache::Warm)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepIntoLongMp3, cold, Cache::Cold)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

KOVRA_QT_BENCHMARK_MAIN()
