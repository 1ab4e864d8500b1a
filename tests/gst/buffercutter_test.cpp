// The cutter between a source and a sink of its own: what comes out is the
// same sound, cut while it is on into pieces that follow each other exactly.
#include "buffercutter.h"

#include <gst/app/gstappsrc.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Owns one reference to each buffer that reached the sink, taken in onArrival and dropped by the
// destructor, so the pieces can still be read after the pipeline is gone.
struct Received {
    std::vector<GstBuffer *> buffers;
    std::vector<std::string> order; // "buffer" or an event's name
    ~Received() {
        for (GstBuffer *buffer : buffers)
            gst_buffer_unref(buffer);
    }
};

// Runs on the pipeline's streaming thread for everything arriving at the sink pad. Events other
// than the marker, such as caps, segment and end of stream, are left out of the order; that is why
// the marker can be expected as the last entry although end of stream follows it.
GstPadProbeReturn onArrival(GstPad *, GstPadProbeInfo *info, gpointer data) {
    auto *received = static_cast<Received *>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        received->buffers.push_back(gst_buffer_ref(GST_PAD_PROBE_INFO_BUFFER(info)));
        received->order.push_back("buffer");
    } else if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_CUSTOM_DOWNSTREAM) {
        received->order.push_back("marker");
    }
    return GST_PAD_PROBE_OK;
}

// One buffer of `frames` stereo frames at 44.1 kHz in `format` (each
// sample its own index), pushed from 1 s on, then a marker event.
Received cutOne(bool on, const char *format, guint64 frames) {
    gst_init(nullptr, nullptr);
    // Without sync=false the sink would hold the buffer, stamped at 1 s, until the clock got
    // there.
    GstElement *pipeline =
        gst_parse_launch("appsrc name=src format=time ! fakesink name=sink sync=false", nullptr);
    GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, format, "rate",
                                        G_TYPE_INT, 44100, "channels", G_TYPE_INT, 2, "layout",
                                        G_TYPE_STRING, "interleaved", nullptr);
    g_object_set(src, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // 20 ms at 44100 Hz is 882 frames, the limit the test checks each piece against.
    auto cutter = std::make_shared<BufferCutter>(20 * GST_MSECOND);
    cutter->setOn(on);
    GstPad *out = gst_element_get_static_pad(src, "src");
    // The cutter sits on the source's output pad and the probe on the sink's input pad, so the
    // probe sees what the cutter lets through.
    BufferCutter::attach(cutter, out);
    gst_object_unref(out);
    Received received;
    GstPad *in = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(
        in, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        onArrival, &received, nullptr);
    gst_object_unref(in);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);

    const bool isFloat = std::string(format) == "F32LE";
    const gsize sampleBytes = isFloat ? 4 : 2;
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, frames * 2 * sampleBytes, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    // The index runs over samples, not frames: frame n holds 2n and 2n + 1. The largest, 17641 for
    // 8821 frames, is exact in a float and fits in 16 bits.
    for (guint64 i = 0; i < frames * 2; ++i) {
        if (isFloat)
            reinterpret_cast<float *>(map.data)[i] = float(i);
        else
            reinterpret_cast<gint16 *>(map.data)[i] = gint16(i);
    }
    gst_buffer_unmap(buffer, &map);
    // Starting at 1 s rather than 0 shows whether the pieces keep the buffer's own time.
    GST_BUFFER_PTS(buffer) = GST_SECOND;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(frames, GST_SECOND, 44100);
    GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    // The push takes over the buffer's reference, so it is not unreferenced here.
    gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    gst_element_send_event(
        src, gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, gst_structure_new_empty("marker")));
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    GstBus *bus = gst_element_get_bus(pipeline);
    // The message is null if neither end of stream nor an error comes within 5 s. That fails the
    // check without leaving early, so the clean-up still runs.
    GstMessage *message = gst_bus_timed_pop_filtered(
        bus, 5 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    EXPECT_TRUE(message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS);
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // Going to NULL stops the streaming thread, so the probe no longer writes to received once it
    // is returned.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return received;
}

TEST(BufferCutter, CutsOnlyLongFloatBuffersWhileOn) {
    // 8820 frames are exactly ten pieces of 882; one frame more needs an eleventh, since none may
    // be longer.
    struct Case {
        bool on;
        const char *format;
        guint64 frames;
        size_t pieces;
    };
    // 8820 frames are 200 ms, 1323 are 30 ms (no more than half a piece
    // over: one piece).
    for (const Case &c : {Case{true, "F32LE", 8820, 10}, Case{true, "F32LE", 8821, 11},
                          Case{true, "F32LE", 1323, 1}, Case{false, "F32LE", 8820, 1},
                          Case{true, "S16LE", 8820, 1}}) {
        SCOPED_TRACE(std::string(c.on ? "on " : "off ") + c.format + " " +
                     std::to_string(c.frames));
        const Received received = cutOne(c.on, c.format, c.frames);
        ASSERT_EQ(received.buffers.size(), c.pieces);
        // The marker sent after the buffer still comes after all of it.
        ASSERT_FALSE(received.order.empty());
        EXPECT_EQ(received.order.back(), "marker");
        // Each piece must start on the very nanosecond the one before it ended, so rounding in the
        // durations may not add up to a gap or an overlap.
        GstClockTime expectedStart = GST_SECOND;
        guint64 frames = 0;
        const gsize frameBytes = std::string(c.format) == "F32LE" ? 8 : 4;
        for (size_t i = 0; i < received.buffers.size(); ++i) {
            GstBuffer *piece = received.buffers[i];
            EXPECT_EQ(GST_BUFFER_PTS(piece), expectedStart) << "piece " << i;
            expectedStart = GST_BUFFER_PTS(piece) + GST_BUFFER_DURATION(piece);
            // The input buffer carries the discontinuity flag; repeated on later pieces it would
            // announce breaks in continuous sound.
            EXPECT_EQ(GST_BUFFER_FLAG_IS_SET(piece, GST_BUFFER_FLAG_DISCONT), i == 0);
            const gsize size = gst_buffer_get_size(piece);
            EXPECT_EQ(size % frameBytes, 0u);
            // An uncut buffer may be longer, as the 1323 and 8820 frames that stay whole are.
            if (c.pieces > 1) { // none longer than the piece asked for
                EXPECT_LE(size / frameBytes, 882u);
            }
            GstMapInfo map;
            ASSERT_TRUE(gst_buffer_map(piece, &map, GST_MAP_READ));
            if (frameBytes == 8) { // the samples in order, none lost
                // frames still counts only the earlier pieces: after 882 of them this piece must
                // begin with the value 1764.
                const auto *values = reinterpret_cast<const float *>(map.data);
                for (gsize s = 0; s < size / 4; ++s)
                    ASSERT_EQ(values[s], float(frames * 2 + s)) << "piece " << i;
            }
            gst_buffer_unmap(piece, &map);
            frames += size / frameBytes;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(expectedStart, GST_SECOND + gst_util_uint64_scale(c.frames, GST_SECOND, 44100));
    }
}

} // namespace
