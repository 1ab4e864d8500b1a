#pragma once

#include <gst/gst.h>

// The decoders (playbin's uridecodebins, one per entry opened or handed
// over) that have reported an error: an error from one of them, later, is
// an echo of that failure, whatever entry opens by then. The last few are
// held, with a reference each.
class FailedDecoders {
public:
    FailedDecoders() = default;
    ~FailedDecoders();
    FailedDecoders(const FailedDecoders &) = delete;
    FailedDecoders &operator=(const FailedDecoders &) = delete;

    // Whether the error message comes from a decoder that failed before.
    bool isFailed(GstMessage *error) const;
    void add(GstMessage *error);

private:
    static constexpr int Kept = 4;
    GstObject *m_decoders[Kept] = {};
    int m_next = 0;
};
