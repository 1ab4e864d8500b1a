#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

// How long the window's thread is held: the event loop runs with a 1 ms
// heartbeat until `done` (asked on every beat, given the milliseconds since
// the start) holds or `timeoutMs` passes. The longest gap counts the beats
// themselves, so a beat that waits (a command given on it) shows too.
struct Heartbeat {
    double longestMs = 0;
    qint64 elapsedMs = 0;
    bool timedOut = false;

    static Heartbeat run(const std::function<bool(qint64 elapsedMs)> &done, int timeoutMs) {
        Heartbeat result;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QElapsedTimer gap, total;
        qint64 longest = 0;
        QEventLoop loop;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, gap.nsecsElapsed());
            gap.restart();
            const bool finished = done(total.elapsed());
            longest = std::max(longest, gap.nsecsElapsed());
            if (finished) {
                loop.quit();
            } else if (total.elapsed() > timeoutMs) {
                result.timedOut = true;
                loop.quit();
            }
        });
        beat.start(1);
        gap.start();
        total.start();
        loop.exec();
        result.longestMs = double(longest) / 1e6;
        result.elapsedMs = total.elapsed();
        return result;
    }
};

// A benchmark program's main, with the Qt application the players need.
#define KOVRA_QT_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv) {                                                              \
        QCoreApplication app(argc, argv);                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
