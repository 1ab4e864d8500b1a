#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <functional>

// Fixtures made by tests/media at build time (names and lengths are listed
// in tests/media/README.md).
inline QString mediaFile(const QString &name) {
    return QStringLiteral(KOVRA_TEST_DATA_DIR "/media/") + name;
}

// Polls like the windows do until `done` holds or `timeoutMs` passes.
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
