#pragma once

#include "mediaplayer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

// Runs an event loop that polls the player as the window's timers do, until
// `done` holds or `timeoutMs` passes. Records the longest gap between two
// polls; `onTick` runs on every poll.
struct PollingLoop {
    qint64 longestGapMs = 0;
    int ticks = 0;

    bool run(MediaPlayer &player, const std::function<bool()> &done, int timeoutMs,
             const std::function<void()> &onTick = {}) {
        QEventLoop loop;
        QTimer timer;
        QElapsedTimer sinceLast, total;
        bool finished = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, sinceLast.restart());
            ++ticks;
            player.position();
            player.duration();
            player.playState();
            if (onTick)
                onTick();
            if ((finished = done()) || total.elapsed() > timeoutMs)
                loop.quit();
        });
        timer.start(10);
        sinceLast.start();
        total.start();
        loop.exec();
        return finished;
    }
};
