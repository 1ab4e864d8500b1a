// How long the window's event loop is held by the player: the longest gap
// between 1 ms heartbeats of the loop while the player window's handlers
// give a command and wait for its outcome (an open of a file that never
// prerolls, of a 100,000-entry playlist of missing files, and 50 songs
// dropped on the playlist editor at once), and the longest getter call
// while a playlist with 100,000 missing entries opens, plays and stops.
//
//   bench_windowwait [benchmark flags]
//
// Builds against the player whose commands return at once (their outcome
// comes later, to a callback) and against one whose commands wait for it,
// so that both can be measured in the same run.
#include "gstmediaplayer.h"
#include "heartbeat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>
#include <thread>
#include <vector>

#if __has_include("playstate.h")
#define KOVRA_COMMANDS_RETURN_AT_ONCE 1
#endif

namespace {

const QByteArray SpinningMidi("MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\2\0\364", 24);

QString mediaDir() {
    const QString dir = qEnvironmentVariable("KOVRA_BENCH_MEDIA", "/tmp/kovra-bench-media");
    QDir().mkpath(dir);
    return dir;
}

QString write(const QString &name, const QByteArray &bytes) {
    const QString path = QDir(mediaDir()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// A playlist of `count` missing entries, after `first` when it is given.
QString missingList(const QString &name, int count, const QString &first = QString()) {
    QByteArray text = first.isEmpty() ? QByteArray() : first.toUtf8() + '\n';
    for (int i = 0; i < count; ++i)
        text += "/nonexistent/kovra-bench/missing-" + QByteArray::number(i) + ".mp3\n";
    return write(name, text);
}

QString tone(const QString &name, const char *kind) {
    const QString path = QDir(mediaDir()).filePath(name);
    if (QFile::exists(path))
        return path;
    const QString wav = path + ".wav";
    const bool made =
        QProcess::execute("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                  "3", "sine", "440"}) == 0 &&
        (QString(kind) == "wav" ? QFile::rename(wav, path)
                                : QProcess::execute("lame", {"--quiet", wav, path}) == 0);
    QFile::remove(wav);
    return made ? path : QString();
}

// One command as the window's handler gives it: `done` runs when its
// outcome is known.
using Command = std::function<void(GstMediaPlayer &, std::function<void()> done)>;

Command open(const QString &fileName) {
    return [fileName](GstMediaPlayer &player, std::function<void()> done) {
#ifdef KOVRA_COMMANDS_RETURN_AT_ONCE
        player.setFileName(fileName, [done](bool) { done(); });
#else
        player.setFileName(fileName);
        done();
#endif
    };
}

// Runs the loop with a 1 ms heartbeat; the commands are given on its first
// beat. Returns the longest gap between two beats (ms) until every one has
// been answered, or -1 after `timeoutMs`.
double longestGap(GstMediaPlayer &player, const std::vector<Command> &commands, int timeoutMs) {
    size_t answered = 0;
    bool given = false;
    const Heartbeat beats = Heartbeat::run(
        [&](qint64) {
            if (!std::exchange(given, true))
                for (const Command &command : commands)
                    command(player, [&answered] { ++answered; });
            return answered == commands.size();
        },
        timeoutMs);
    return beats.timedOut ? -1.0 : beats.longestMs;
}

void report(benchmark::State &state, std::vector<double> gaps) {
    if (gaps.empty())
        return;
    std::sort(gaps.begin(), gaps.end());
    state.counters["gap_ms"] = gaps.back();
    state.counters["median_ms"] = gaps[gaps.size() / 2];
}

void measure(benchmark::State &state, GstMediaPlayer::Options options,
             const std::function<std::vector<Command>()> &commands, int timeoutMs) {
    std::vector<double> gaps;
    for (auto _ : state) {
        GstMediaPlayer player(options);
        const double gap = longestGap(player, commands(), timeoutMs);
        if (gap < 0) {
            state.SkipWithError("a command was never answered");
            return;
        }
        gaps.push_back(gap);
    }
    report(state, gaps);
}

void BM_OpenNeverPrerolls(benchmark::State &state) {
    const QString midi = write("f4.mid", SpinningMidi);
    GstMediaPlayer::Options options;
    options.admits = [](const QString &) { return true; };
    measure(
        state, options, [&] { return std::vector<Command>{open(midi)}; }, 20000);
}

void BM_OpenMissingList(benchmark::State &state) {
    const QString list = missingList("missing.m3u", 100000);
    measure(
        state, {}, [&] { return std::vector<Command>{open(list)}; }, 60000);
}

// As the playlist editor measures 50 dropped songs: one open after the
// other, each one's length read when it has opened.
void BM_FiftyDrops(benchmark::State &state) {
    const QString song = tone("drop.mp3", "mp3");
    if (song.isEmpty()) {
        state.SkipWithError("cannot make the media (sox, lame)");
        return;
    }
    measure(
        state, {}, [&] { return std::vector<Command>(50, open(song)); }, 60000);
}

// The longest getter call from a poller thread (the window) while a list
// of one song and 100,000 missing entries opens, plays for a second and
// stops.
void BM_GetterWithMissingEntries(benchmark::State &state) {
    const QString song = tone("getter.wav", "wav");
    const QString list = missingList("getter.m3u", 100000, song);
    std::vector<double> longest;
    for (auto _ : state) {
        GstMediaPlayer player;
        std::atomic<bool> polling{true};
        std::atomic<qint64> worst{0};
        std::thread poller([&] {
            QElapsedTimer call;
            while (polling) {
                call.start();
                player.position();
                player.duration();
                player.playState();
                worst = std::max<qint64>(worst, call.nsecsElapsed());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        std::vector<Command> commands{open(list)};
        commands.push_back([](GstMediaPlayer &p, std::function<void()> done) {
#ifdef KOVRA_COMMANDS_RETURN_AT_ONCE
            p.play([done](bool) { done(); });
#else
            p.play();
            done();
#endif
        });
        longestGap(player, commands, 60000);
        QElapsedTimer playing;
        playing.start();
        while (playing.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longestGap(player, {[](GstMediaPlayer &p, std::function<void()> done) {
#ifdef KOVRA_COMMANDS_RETURN_AT_ONCE
                       p.stop([done](bool) { done(); });
#else
                       p.stop();
                       done();
#endif
                   }},
                   60000);
        polling = false;
        poller.join();
        longest.push_back(double(worst) / 1e6);
    }
    if (!longest.empty()) {
        std::sort(longest.begin(), longest.end());
        state.counters["getter_ms"] = longest.back();
        state.counters["median_ms"] = longest[longest.size() / 2];
    }
}

BENCHMARK(BM_OpenNeverPrerolls)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMissingList)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyDrops)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetterWithMissingEntries)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

KOVRA_QT_BENCHMARK_MAIN()
