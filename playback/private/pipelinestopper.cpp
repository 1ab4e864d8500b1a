#include "pipelinestopper.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Shared by the stopper and its thread, which lives as long as it has work
// or the stopper has not let it go.
struct PipelineStopper::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool released = false;
    bool busy = false;
    std::thread thread;

    static void run(const std::shared_ptr<Worker> &worker) {
        std::unique_lock lock(worker->mutex);
        for (;;) {
            worker->wake.wait(lock, [&] { return worker->released || !worker->jobs.empty(); });
            if (worker->jobs.empty())
                return;
            std::function<void()> job = std::move(worker->jobs.front());
            worker->jobs.pop_front();
            worker->busy = true;
            lock.unlock();
            job();
            lock.lock();
            worker->busy = false;
        }
    }

    // Lets the thread end; an idle one is waited for (it ends at once), one
    // stuck in a change is left to it.
    void release() {
        std::unique_lock lock(mutex);
        released = true;
        wake.notify_all();
        const bool idle = !busy && jobs.empty();
        lock.unlock();
        if (idle && thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
        else if (thread.joinable())
            thread.detach();
    }
};

namespace {

struct Change {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool refused = false;
};

// Asked twice when refused: playbin, going down while a decoder it was
// handed ahead has failed, can refuse the first change and stay PAUSED with
// its failed group in place (which then typefinds the broken file again on
// the next preroll); the second change finds that group down and goes
// through.
bool changeState(GstElement *pipeline, GstState state) {
    if (gst_element_set_state(pipeline, state) != GST_STATE_CHANGE_FAILURE)
        return true;
    return gst_element_set_state(pipeline, state) != GST_STATE_CHANGE_FAILURE;
}

} // namespace

PipelineStopper::PipelineStopper() = default;

PipelineStopper::~PipelineStopper() {
    if (m_worker)
        m_worker->release();
}

PipelineStopper::Outcome PipelineStopper::setStateWithin(GstElement *pipeline, GstState state,
                                                         int timeoutMs) {
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        m_worker->thread = std::thread(&Worker::run, m_worker);
    }
    auto outcome = std::make_shared<Change>();
    gst_object_ref(pipeline);
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->jobs.emplace_back([pipeline, state, outcome] {
            const bool reached = changeState(pipeline, state);
            gst_object_unref(pipeline);
            const std::lock_guard done(outcome->mutex);
            outcome->refused = !reached;
            outcome->done = true;
            outcome->changed.notify_all();
        });
        m_worker->wake.notify_all();
    }
    std::unique_lock lock(outcome->mutex);
    if (outcome->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return outcome->done; }))
        return outcome->refused ? Outcome::Refused : Outcome::Reached;
    // Stuck in the change: that worker is left to it.
    m_worker->release();
    m_worker.reset();
    return Outcome::Stuck;
}

void PipelineStopper::abandon(GstElement *pipeline) {
    std::thread([pipeline] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }).detach();
}
