/*
 * Runs state changes that may never return on detached threads, so that a caller waits for a
 * bounded time or not at all. A timed change reports back through a shared Outcome.
 */
#include "pipelinestopper.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Outcome {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

} // namespace

bool PipelineStopper::setStateWithin(GstElement *pipeline, GstState state, int timeoutMs) {
    // Shared ownership keeps the mutex and condition alive for a thread that finishes after the
    // caller has timed out and left.
    auto outcome = std::make_shared<Outcome>();
    gst_object_ref(pipeline);
    std::thread([pipeline, state, outcome] {
        gst_element_set_state(pipeline, state);
        gst_object_unref(pipeline);
        std::lock_guard lock(outcome->mutex);
        outcome->done = true;
        outcome->changed.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    return outcome->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return outcome->done; });
}

void PipelineStopper::abandon(GstElement *pipeline) {
    std::thread([pipeline] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }).detach();
}
