// Opening a file with the playback binding: the time from setting the file
// name to its length being readable, and the memory of an idle player with
// a file open.
//
//   bench_open --open-once FILE   open FILE in a fresh process and print
//                                 "length_s open_ms rss_kb hwm_kb baseline_kb"
//   bench_open --noop             start and exit: the process start-up alone
//   bench_open [benchmark flags]  time repeated opens of the files named by
//                                 KOVRA_BENCH_FILES (colon-separated) on one player
//
// bench/open-time.sh runs both against gst-discoverer-1.0 on 10-minute files.
#include "waitingplayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

long statusKb(const char *field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

int openOnce(const char *fileName) {
    const long baseline = statusKb("VmRSS:");
    WaitingPlayer player;
    QElapsedTimer clock;
    clock.start();
    if (!player.setFileName(QString::fromLocal8Bit(fileName)))
        return 1;
    const std::optional<double> length = player.duration();
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    if (!length)
        return 1;
    std::printf("%.6f %.3f %ld %ld %ld\n", *length, openMs, statusKb("VmRSS:"), statusKb("VmHWM:"),
                baseline);
    return 0;
}

void BM_SetFileName(benchmark::State &state, const QString &fileName) {
    WaitingPlayer player;
    double length = 0;
    for (auto _ : state) {
        if (!player.setFileName(fileName)) {
            state.SkipWithError("cannot open");
            break;
        }
        length = player.duration().value_or(-1);
    }
    state.counters["length_s"] = length;
    state.counters["rss_kb"] = double(statusKb("VmRSS:"));
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--noop") == 0)
        return 0;
    if (argc == 3 && std::strcmp(argv[1], "--open-once") == 0)
        return openOnce(argv[2]);
    const QStringList files =
        QString::fromLocal8Bit(qgetenv("KOVRA_BENCH_FILES")).split(':', Qt::SkipEmptyParts);
    for (const QString &file : files)
        benchmark::RegisterBenchmark(("SetFileName/" + file.section('/', -1)).toUtf8().constData(),
                                     BM_SetFileName, file)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (files.isEmpty())
        std::fprintf(stderr, "bench_open: set KOVRA_BENCH_FILES, or run bench/open-time.sh\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
