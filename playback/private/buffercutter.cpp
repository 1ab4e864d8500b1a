/*
 * Splits long float buffers at a pad into shorter ones, from inside a pad probe. The probe reads
 * the sample layout from the pad's caps, and a buffer that is short, untimed or of another format
 * passes whole. Otherwise the pieces are pushed from within the probe, which then drops the
 * original and hands the push's result upstream. A per-thread flag lets the pieces through uncut.
 */
#include "buffercutter.h"

#include <algorithm>
#include <cstring>

namespace {

// The pieces go out through the same pad, past the same probe.
thread_local bool pushingPieces = false;

// A rate of 0 means the pad's sound is not to be cut; otherwise frameBytes is above 0 and safe to
// divide by.
struct Layout {
    int rate = 0;
    gsize frameBytes = 0;
};

// Only F32 and F64 interleaved, as the filters take them: nothing else is cut.
Layout layoutOf(GstPad *pad) {
    Layout layout;
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return layout;
    const GstStructure *s = gst_caps_get_structure(caps, 0);
    const gchar *format = gst_structure_get_string(s, "format");
    const gchar *interleaving = gst_structure_get_string(s, "layout");
    int channels = 0;
    gsize sampleBytes = 0;
    if (format && std::strcmp(format, "F32LE") == 0)
        sampleBytes = 4;
    else if (format && std::strcmp(format, "F64LE") == 0)
        sampleBytes = 8;
    // Caps without a layout field count as interleaved. The rate may already be written when the
    // channels turn out missing, hence the reset below.
    if (sampleBytes && (!interleaving || std::strcmp(interleaving, "interleaved") == 0) &&
        gst_structure_get_int(s, "rate", &layout.rate) &&
        gst_structure_get_int(s, "channels", &channels) && layout.rate > 0 && channels > 0)
        layout.frameBytes = sampleBytes * gsize(channels);
    else
        layout.rate = 0;
    gst_caps_unref(caps);
    return layout;
}

// Pushes `buffer`'s `frames` out through `pad` in pieces of equal length,
// none longer than `pieceFrames` and none of them a sliver.
GstFlowReturn pushPieces(GstPad *pad, GstBuffer *buffer, const Layout &layout, guint64 frames,
                         guint64 pieceFrames) {
    // Rounded up: 10000 frames with a limit of 4800 give 3 pieces of 3333, 3333 and 3334, not two
    // full ones and a rest of 400.
    const guint64 count = (frames + pieceFrames - 1) / pieceFrames;
    const GstClockTime start = GST_BUFFER_PTS(buffer);
    const GstClockTime end =
        GST_BUFFER_DURATION_IS_VALID(buffer)
            ? start + GST_BUFFER_DURATION(buffer)
            : start + gst_util_uint64_scale(frames, GST_SECOND, guint64(layout.rate));
    GstFlowReturn result = GST_FLOW_OK;
    pushingPieces = true;
    // The first push that fails ends the loop, and the remaining pieces are never made.
    for (guint64 i = 0; i < count && result == GST_FLOW_OK; ++i) {
        const guint64 first = frames * i / count;
        const guint64 last = frames * (i + 1) / count;
        GstBuffer *piece =
            gst_buffer_copy_region(buffer, GstBufferCopyFlags(GST_BUFFER_COPY_ALL),
                                   first * layout.frameBytes, (last - first) * layout.frameBytes);
        // Counted from the buffer's start each time, so rounding does not add up from piece to
        // piece.
        const GstClockTime at =
            start + gst_util_uint64_scale(first, GST_SECOND, guint64(layout.rate));
        // The last piece ends where the buffer did, leaving no gap or overlap before the next one.
        const GstClockTime until =
            i + 1 == count ? end
                           : start + gst_util_uint64_scale(last, GST_SECOND, guint64(layout.rate));
        GST_BUFFER_PTS(piece) = at;
        GST_BUFFER_DTS(piece) = GST_CLOCK_TIME_NONE;
        GST_BUFFER_DURATION(piece) = until > at ? until - at : 0;
        GST_BUFFER_OFFSET(piece) = GST_BUFFER_OFFSET_NONE;
        GST_BUFFER_OFFSET_END(piece) = GST_BUFFER_OFFSET_NONE;
        // Only the first piece may carry a break the buffer announced; the others follow on
        // directly.
        if (i > 0) {
            GST_BUFFER_FLAG_UNSET(piece, GST_BUFFER_FLAG_DISCONT);
            GST_BUFFER_FLAG_UNSET(piece, GST_BUFFER_FLAG_RESYNC);
        }
        result = gst_pad_push(pad, piece);
    }
    pushingPieces = false;
    return result;
}

} // namespace

void BufferCutter::attach(const std::shared_ptr<BufferCutter> &cutter, GstPad *pad) {
    // The probe owns this heap copy of the pointer, deleted when the probe goes.
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER, onBuffer, new std::shared_ptr<BufferCutter>(cutter),
        [](gpointer data) { delete static_cast<std::shared_ptr<BufferCutter> *>(data); });
}

GstPadProbeReturn BufferCutter::onBuffer(GstPad *pad, GstPadProbeInfo *info, gpointer data) {
    auto *self = static_cast<std::shared_ptr<BufferCutter> *>(data)->get();
    if (pushingPieces || !self->m_on.load(std::memory_order_relaxed))
        return GST_PAD_PROBE_OK;
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    const Layout layout = layoutOf(pad);
    if (!layout.rate)
        return GST_PAD_PROBE_OK;
    const guint64 frames = gst_buffer_get_size(buffer) / layout.frameBytes;
    // At 48000 Hz, 20 ms make 960 frames. At least 1, as pushPieces divides by it.
    const guint64 pieceFrames = std::max<guint64>(
        1, gst_util_uint64_scale(self->m_piece, guint64(layout.rate), GST_SECOND));
    // A buffer up to half as long again as a piece goes whole.
    if (frames * 2 <= pieceFrames * 3)
        return GST_PAD_PROBE_OK;
    GST_PAD_PROBE_INFO_FLOW_RETURN(info) = pushPieces(pad, buffer, layout, frames, pieceFrames);
    // With HANDLED the probe must release the buffer itself.
    gst_buffer_unref(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = nullptr;
    return GST_PAD_PROBE_HANDLED;
}
