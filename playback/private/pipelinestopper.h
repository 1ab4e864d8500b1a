#pragma once

#include <gst/gst.h>
#include <memory>

// Takes a pipeline down to a lower state without trusting it to get there:
// a demuxer that loops for ever in its streaming thread holds the stream
// lock, and a state change to READY or NULL then waits for it for good.
// Each stopper has one worker thread for its changes; one that gets stuck
// is left to itself and the next change gets a new worker.
class PipelineStopper {
public:
    PipelineStopper();
    // The worker ends once it has nothing left to do; it is not waited for.
    ~PipelineStopper();
    PipelineStopper(const PipelineStopper &) = delete;
    PipelineStopper &operator=(const PipelineStopper &) = delete;

    enum class Outcome {
        Reached,
        // The pipeline refused the change twice and stays above the state.
        Refused,
        // The change did not return in time: the pipeline is given up, the
        // worker keeps a reference and drops it if the change ever returns;
        // the caller must no longer use the pipeline.
        Stuck,
    };
    // Changes the state on the worker and waits up to `timeoutMs`.
    Outcome setStateWithin(GstElement *pipeline, GstState state, int timeoutMs);
    // Gives the pipeline up at once: NULL and the last reference on a
    // thread that may block for ever, never waited for. Takes `pipeline`'s
    // reference.
    static void abandon(GstElement *pipeline);

private:
    struct Worker;
    std::shared_ptr<Worker> m_worker;
};
