#pragma once

#include <deque>
#include <functional>
#include <memory>

// The player's commands, carried out one after the other on the playback
// thread: a command that finishes later (an open waits for its preroll)
// holds back the ones given after it until its outcome is known. Used on
// one thread only.
class CommandQueue {
public:
    using Done = std::function<void(bool ok)>;
    using Command = std::function<void(Done done)>;

    // `command` runs once those before it are done; `then` gets its outcome.
    void push(Command command, Done then);

private:
    void runNext();

    std::deque<std::pair<Command, Done>> m_waiting;
    bool m_busy = false;
    bool m_running = false;
    // Outcomes that come after the queue is gone are dropped.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
