/*
 * Traces an error up its source's parents to the decoder it came from, and compares that with a
 * small ring of decoders.
 */
#include "faileddecoders.h"

#include <cstring>

namespace {

// The message source's decoder, without a reference; none for an error of
// the pipeline's shared part (the sink).
GstObject *decoderOf(GstMessage *message) {
    for (GstObject *object = GST_MESSAGE_SRC(message); object; object = GST_OBJECT_PARENT(object))
        if (std::strcmp(G_OBJECT_TYPE_NAME(object), "GstURIDecodeBin") == 0)
            return object;
    return nullptr;
}

} // namespace

FailedDecoders::~FailedDecoders() {
    for (GstObject *decoder : m_decoders)
        if (decoder)
            gst_object_unref(decoder);
}

bool FailedDecoders::isFailed(GstMessage *error) const {
    GstObject *decoder = decoderOf(error);
    if (!decoder)
        return false;
    for (GstObject *failed : m_decoders)
        if (failed == decoder)
            return true;
    return false;
}

void FailedDecoders::add(GstMessage *error) {
    GstObject *decoder = decoderOf(error);
    if (!decoder)
        return;
    // Once the ring is full this slot holds the oldest: a fifth decoder replaces the first.
    if (m_decoders[m_next])
        gst_object_unref(m_decoders[m_next]);
    // The reference keeps a new decoder from getting the same address, which isFailed would take
    // for the failed one.
    m_decoders[m_next] = GST_OBJECT(gst_object_ref(decoder));
    m_next = (m_next + 1) % Kept;
}
