/*
 * Runs handed-over jobs one after another, in the order they came, on a single thread started with
 * the first job. One mutex guards the queue and both flags; one condition wakes the thread for
 * work or for quitting, the other tells waiters that it is idle. The worker is a static made on
 * first use, so its destructor runs at exit and bounds the wait for what is left.
 */
#include "teardownworker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// How long the end of the process waits for players still being finished.
constexpr int ExitWaitMs = 500;

class Worker {
public:
    ~Worker() {
        {
            std::unique_lock lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        // No job ever came, so there is no thread to end.
        if (!m_thread.joinable())
            return;
        if (waitIdle(ExitWaitMs))
            m_thread.join();
        else
            m_thread.detach(); // what is stuck stays so until the process ends
    }

    void finish(std::function<void()> job) {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_jobs.push_back(std::move(job));
        m_wake.notify_all();
    }

    bool waitIdle(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the last job has left it while it still runs.
        return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return m_jobs.empty() && !m_working; });
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            // Quitting counts only once the queue is empty, so jobs already queued still get their
            // turn.
            if (m_jobs.empty())
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_working = true;
            // The job runs unlocked, so finish() does not wait for it, and a job may hand over
            // another. An exception leaving it would end the process.
            lock.unlock();
            job();
            lock.lock();
            m_working = false;
            if (m_jobs.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_working = false;
    bool m_quit = false;
    std::thread m_thread;
};

Worker &worker() {
    static Worker instance;
    return instance;
}

} // namespace

void TeardownWorker::finish(std::function<void()> job) {
    worker().finish(std::move(job));
}

bool TeardownWorker::waitIdle(int timeoutMs) {
    return worker().waitIdle(timeoutMs);
}
