#pragma once

#include "gstmediaplayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>

// The player's commands as a script gives them: each one waits, running the
// thread's events, until its outcome is told (or a generous watchdog, which
// counts as a failure). The getters are the player's own. Commands given by
// a window (with an outcome) are counted, so that a test can wait until the
// window has heard of all of them.
class WaitingPlayer : public GstMediaPlayer {
public:
    using GstMediaPlayer::GstMediaPlayer;

    void setFileName(const QString &fileName, Outcome then) override {
        GstMediaPlayer::setFileName(fileName, counted(std::move(then)));
    }
    void play(Outcome then) override { GstMediaPlayer::play(counted(std::move(then))); }
    void pause(Outcome then) override { GstMediaPlayer::pause(counted(std::move(then))); }
    void stop(Outcome then) override { GstMediaPlayer::stop(counted(std::move(then))); }
    void setPosition(double seconds, Outcome then) override {
        GstMediaPlayer::setPosition(seconds, counted(std::move(then)));
    }
    void next(Outcome then) override { GstMediaPlayer::next(counted(std::move(then))); }
    void previous(Outcome then) override { GstMediaPlayer::previous(counted(std::move(then))); }

    // Runs the thread's events until every command given so far has been
    // answered, and what its answer set going too; false after `timeoutMs`.
    bool settle(int timeoutMs = WatchdogMs) {
        QElapsedTimer clock;
        clock.start();
        while (*m_pending > 0) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    bool setFileName(const QString &fileName) {
        return wait([&](Outcome then) { setFileName(fileName, then); });
    }
    bool play() {
        return wait([&](Outcome then) { play(then); });
    }
    bool pause() {
        return wait([&](Outcome then) { pause(then); });
    }
    bool stop() {
        return wait([&](Outcome then) { stop(then); });
    }
    bool setPosition(double seconds) {
        return wait([&](Outcome then) { setPosition(seconds, then); });
    }
    bool next() {
        return wait([&](Outcome then) { next(then); });
    }
    bool previous() {
        return wait([&](Outcome then) { previous(then); });
    }

private:
    static constexpr int WatchdogMs = 60000;

    Outcome counted(Outcome then) {
        ++*m_pending;
        return [pending = m_pending, then = std::move(then)](bool ok) {
            if (then)
                then(ok);
            --*pending;
        };
    }

    std::shared_ptr<int> m_pending = std::make_shared<int>(0);

    static bool wait(const std::function<void(Outcome)> &command) {
        struct Waiting {
            std::optional<bool> outcome;
            QEventLoop loop;
        };
        auto waiting = std::make_shared<Waiting>();
        // Through the counted commands: what a window asked before is
        // answered first anyway, the commands being carried out in order.
        command([waiting](bool ok) {
            waiting->outcome = ok;
            waiting->loop.quit();
        });
        if (!waiting->outcome) {
            QTimer::singleShot(WatchdogMs, &waiting->loop, &QEventLoop::quit);
            waiting->loop.exec();
        }
        return waiting->outcome.value_or(false);
    }
};
