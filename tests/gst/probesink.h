#pragma once

#include <gst/gst.h>
#include <memory>
#include <mutex>
#include <vector>

// A test-only audio sink: an appsink taking 32-bit float samples, which
// measures everything the player sends it (level, length, gaps between
// buffers). It does not sync to the clock, so a file plays in an instant.
class ProbeSink {
public:
    struct Stats {
        double sumSquares = 0;
        double peak = 0;
        guint64 samples = 0; // over all channels
        guint64 frames = 0;
        GstClockTime runningEnd = GST_CLOCK_TIME_NONE; // end of the last buffer
        GstClockTime largestGap = 0; // between one buffer's end and the next's start
        GstClockTime longestBuffer = 0;
        // Synced to the clock: the most a buffer came after its time (a
        // sound card would have played silence meanwhile).
        GstClockTime latestArrival = 0;
        double rmsDb() const;
    };

    // Buffers that start before `from` (running time) are not measured.
    explicit ProbeSink(GstClockTime from = 0);
    // Keeps the first channel's samples as well (see samples()).
    void keepSamples() { m_keep = true; }
    // Renders in real time, as a sound card would (for changes while playing).
    void syncToClock() { m_sync = true; }
    std::vector<float> samples() const;
    // A new sink element reporting to this probe; the probe must outlive it.
    GstElement *create();
    Stats stats() const;

private:
    static GstFlowReturn onSample(GstElement *sink, gpointer data);
    GstClockTime m_from;
    bool m_keep = false;
    bool m_sync = false;
    std::vector<float> m_samples;
    mutable std::mutex m_mutex;
    Stats m_stats;
};
