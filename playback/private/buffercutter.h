#pragma once

#include <atomic>
#include <gst/gst.h>
#include <memory>

// Cuts the float sound pushed out of a pad into pieces no longer than
// `piece` while it is on; off, buffers pass untouched. The pieces share the
// buffer's memory and carry its flags, their times worked out from its own
// by samples, so timing and gapless boundaries stay exact; events keep
// their place between the pieces.
//
// What the filters after the pad have done lies downstream until it is
// played, so a change to them is heard that much later: one decoder buffer
// (400 ms) at the least. Cut into short pieces, the sound is filtered just
// ahead of the sink, at the cost of a wake-up of the threads downstream for
// each piece.
class BufferCutter {
public:
    explicit BufferCutter(GstClockTime piece) : m_piece(piece) {}

    // Float interleaved audio leaving `pad` (which the cutter outlives by
    // a reference of the pad's own).
    static void attach(const std::shared_ptr<BufferCutter> &cutter, GstPad *pad);
    void setOn(bool on) { m_on.store(on, std::memory_order_relaxed); }

private:
    static GstPadProbeReturn onBuffer(GstPad *pad, GstPadProbeInfo *info, gpointer data);

    const GstClockTime m_piece;
    std::atomic<bool> m_on{false};
};
