#pragma once

#include <gst/gst.h>

// Takes a pipeline down to a lower state without trusting it to get there:
// a demuxer that loops for ever in its streaming thread holds the stream
// lock, and a state change to READY or NULL then waits for it for good.
class PipelineStopper {
public:
    // Changes the state on a thread of its own and waits up to `timeoutMs`.
    // True when the change returned in time. False when it did not: the
    // pipeline is given up, the thread keeps a reference and drops it if
    // the change ever returns; the caller must no longer use the pipeline.
    static bool setStateWithin(GstElement *pipeline, GstState state, int timeoutMs);
    // Gives the pipeline up at once: NULL and the last reference on a
    // thread that may block for ever, never waited for. Takes `pipeline`'s
    // reference.
    static void abandon(GstElement *pipeline);
};
