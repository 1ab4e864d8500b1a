/*
 * Measures the audio that reaches a sink, for tests to look at afterwards. create() builds an
 * appsink that calls onSample for each new buffer, on GStreamer's streaming thread. onSample adds
 * the buffer to the running figures under the mutex, and stats() and samples() hand out copies
 * under the same mutex, so a test may ask while the file still plays. Whatever shapes the sink
 * must be set before create().
 */
#include "probesink.h"

#include "pluginregistry.h"

#include <cmath>
#include <gst/app/gstappsink.h>

double ProbeSink::Stats::rmsDb() const {
    // Squares are averaged, hence 10 and not 20 times the logarithm: a full-scale sine has a mean
    // square of 0.5 and gives about -3 dB. The -1000 stands for "nothing measured" and avoids
    // dividing by zero.
    return samples ? 10.0 * std::log10(sumSquares / double(samples)) : -1000.0;
}

// The probe is an appsink, which Kovra's own plugin set leaves out: the
// tests' private registry adds its plugin before GStreamer starts.
namespace {
[[maybe_unused]] const QString testRegistry = PluginRegistry::usePrivate({QStringLiteral("app")});
} // namespace

ProbeSink::ProbeSink(GstClockTime from) : m_from(from) {}

GstElement *ProbeSink::create() {
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    GstCaps *caps = gst_caps_from_string("audio/x-raw,format=F32LE,layout=interleaved");
    // `sync` is read here once, so syncToClock() has to come before create(). Without emit-signals
    // the appsink would not send new-sample.
    g_object_set(sink, "caps", caps, "sync", gboolean(m_sync), "emit-signals", TRUE, nullptr);
    gst_caps_unref(caps);
    g_signal_connect(sink, "new-sample", G_CALLBACK(onSample), this);
    return sink;
}

ProbeSink::Stats ProbeSink::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

std::vector<float> ProbeSink::samples() const {
    std::lock_guard lock(m_mutex);
    return m_samples;
}

GstFlowReturn ProbeSink::onSample(GstElement *sink, gpointer data) {
    auto *self = static_cast<ProbeSink *>(data);
    GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    // Nothing to pull means that the stream has ended or the sink was stopped.
    if (!sample)
        return GST_FLOW_EOS;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    const GstSegment *segment = gst_sample_get_segment(sample);
    GstStructure *format = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    gint channels = 1;
    gst_structure_get_int(format, "channels", &channels);
    GstMapInfo map;
    const GstClockTime start =
        gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    // Judged by its start alone: a buffer that begins before m_from is left out whole, even if it
    // reaches past it. One without a usable time is measured.
    const bool measured = !GST_CLOCK_TIME_IS_VALID(start) || start >= self->m_from;
    if (measured && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto *values = reinterpret_cast<const float *>(map.data);
        const gsize count = map.size / sizeof(float);
        // Held for the whole update, so that a copy from stats() has sums and counts that belong
        // together.
        std::lock_guard lock(self->m_mutex);
        Stats &stats = self->m_stats;
        for (gsize i = 0; i < count; ++i) {
            stats.sumSquares += double(values[i]) * values[i];
            stats.peak = std::max(stats.peak, double(std::fabs(values[i])));
        }
        if (self->m_keep)
            for (gsize i = 0; i < count; i += gsize(channels))
                self->m_samples.push_back(values[i]);
        // Samples count every channel, frames do not: 1024 floats of stereo are 1024 samples and
        // 512 frames.
        stats.samples += count;
        stats.frames += count / guint64(channels);
        if (self->m_sync && GST_CLOCK_TIME_IS_VALID(start))
            if (GstClock *clock = gst_element_get_clock(sink)) {
                // Clock time less base time is the running time now, on the same scale as `start`.
                // Both are unsigned, so the difference is taken only once `now` is known to be
                // larger.
                const GstClockTime now =
                    gst_clock_get_time(clock) - gst_element_get_base_time(sink);
                if (now > start)
                    stats.latestArrival = std::max(stats.latestArrival, now - start);
                gst_object_unref(clock);
            }
        if (GST_CLOCK_TIME_IS_VALID(start) && GST_BUFFER_DURATION_IS_VALID(buffer)) {
            // The first measured buffer has no predecessor and so no gap. If one ends at 1.00 s
            // and the next starts at 1.02 s, the gap is 20 ms; overlaps are not counted.
            if (GST_CLOCK_TIME_IS_VALID(stats.runningEnd) && start > stats.runningEnd)
                stats.largestGap = std::max(stats.largestGap, start - stats.runningEnd);
            stats.runningEnd = start + GST_BUFFER_DURATION(buffer);
            stats.longestBuffer = std::max(stats.longestBuffer, GST_BUFFER_DURATION(buffer));
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}
