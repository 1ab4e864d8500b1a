#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Polls the way the windows' timers do, every `stepMs`, until `done` holds;
// false when `timeoutMs` passed first. Runs the thread's events in between,
// as a window's event loop does: the player's outcomes come back as queued
// calls.
inline bool pollUntil(const std::function<bool()> &done, int timeoutMs, int stepMs = 20) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(stepMs);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return true;
}
