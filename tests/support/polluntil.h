#pragma once

#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Polls the way the windows' timers do, every `stepMs`, until `done` holds;
// false when `timeoutMs` passed first. Runs no events in between: what the
// code under test does must happen inside the calls that `done` makes or on
// threads of its own.
inline bool pollUntil(const std::function<bool()> &done, int timeoutMs, int stepMs = 20) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(stepMs);
    }
    return true;
}
