#pragma once

#include <functional>
#include <thread>

struct _GMainContext; // GMainContext, without GLib's headers
struct _GMainLoop;

// A thread running a GLib main loop of its own: one player's pipeline is
// driven there (bus messages, timeouts, the steps from entry to entry), so
// that nothing the pipeline does can hold up the thread that asks for
// positions and states.
class PlaybackThread {
public:
    PlaybackThread();
    ~PlaybackThread(); // stops the loop and waits for the thread
    PlaybackThread(const PlaybackThread &) = delete;
    PlaybackThread &operator=(const PlaybackThread &) = delete;

    // For sources (bus watches, timeouts) that must run on this thread.
    _GMainContext *context() const { return m_context; }
    // Runs `job` on the thread, after what was posted before it; with a
    // delay, once `delayMs` milliseconds have passed.
    void post(std::function<void()> job, unsigned delayMs = 0);
    // Runs `job` on the thread and returns once it has run; on the thread
    // itself it runs at once.
    void call(const std::function<void()> &job);

private:
    _GMainContext *m_context;
    _GMainLoop *m_loop;
    std::thread m_thread;
};
