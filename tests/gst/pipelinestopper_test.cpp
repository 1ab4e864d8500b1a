/*
 * Checks how PipelineStopper takes a pipeline down when an element in it refuses. A small
 * GStreamer element type, registered on first use, overrides the state change and fails as often
 * as its counter says. The test puts one into a pipeline, brings that to PAUSED, sets the counter
 * and asks the stopper for NULL. It then compares the reported outcome with the state the pipeline
 * is really in.
 */
#include "pipelinestopper.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

// An element that refuses a given number of changes from PAUSED to READY,
// as playbin does while a decoder handed to it ahead has failed.
struct RefusingElement {
    // Must stay the first member: GObject casts between this struct and GstElement by address.
    GstElement parent;
    // GObject clears new instances, so an element refuses nothing until the test sets this.
    int refusals;
};
struct RefusingElementClass {
    GstElementClass parent;
};

GType refusingElementType();

GstStateChangeReturn refuseSome(GstElement *element, GstStateChange transition) {
    auto *self = reinterpret_cast<RefusingElement *>(element);
    // Other transitions, and this one once the counter is used up, go on to GstElement's own
    // handler, which does the real work.
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY && self->refusals > 0) {
        --self->refusals;
        return GST_STATE_CHANGE_FAILURE;
    }
    return GST_ELEMENT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(element)))
        ->change_state(element, transition);
}

GType refusingElementType() {
    // A type name can be registered once per process, so the static keeps the result for later
    // calls.
    static const GType type = [] {
        const GTypeInfo info{sizeof(RefusingElementClass),
                             nullptr,
                             nullptr,
                             [](gpointer klass, gpointer) {
                                 GST_ELEMENT_CLASS(klass)->change_state = refuseSome;
                                 gst_element_class_set_static_metadata(
                                     GST_ELEMENT_CLASS(klass), "Refusing", "Testing",
                                     "Refuses changes down", "Kovra");
                             },
                             nullptr,
                             nullptr,
                             sizeof(RefusingElement),
                             0,
                             nullptr,
                             nullptr};
        return g_type_register_static(GST_TYPE_ELEMENT, "KovraTestRefusingElement", &info,
                                      GTypeFlags(0));
    }();
    return type;
}

GstState stateOf(GstElement *element) {
    GstState state = GST_STATE_VOID_PENDING;
    // A timeout of 0 asks for the state as it is now, without waiting for a change under way.
    gst_element_get_state(element, &state, nullptr, 0);
    return state;
}

} // namespace

// A pipeline that refuses the first change down is asked again and gets
// there; one that goes on refusing is reported as refused, not reached.
TEST(PipelineStopperTest, AChangeRefusedOnceIsAskedAgainAndARefusalIsReported) {
    gst_init(nullptr, nullptr);
    const struct {
        int refusals;
        PipelineStopper::Outcome outcome;
        GstState after;
    } cases[] = {
        {0, PipelineStopper::Outcome::Reached, GST_STATE_NULL},
        {1, PipelineStopper::Outcome::Reached, GST_STATE_NULL},
        {2, PipelineStopper::Outcome::Refused, GST_STATE_PAUSED},
    };
    // Shared by the rows, so a stopper must also work for the next pipeline after earlier calls.
    PipelineStopper stopper;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusals);
        GstElement *pipeline = gst_pipeline_new(nullptr);
        auto *element =
            static_cast<RefusingElement *>(g_object_new(refusingElementType(), nullptr));
        // The bin takes over the new element's floating reference; `element` stays valid until the
        // pipeline is released.
        gst_bin_add(GST_BIN(pipeline), GST_ELEMENT(element));
        ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
        element->refusals = c.refusals;
        // With one refusal the first try uses it up and the second gets through. With two, both
        // tries fail and the pipeline stays in PAUSED; a third try would reach NULL, so that row
        // also fixes the limit.
        EXPECT_EQ(stopper.setStateWithin(pipeline, GST_STATE_NULL, 2000), c.outcome);
        EXPECT_EQ(stateOf(pipeline), c.after);
        // Lets the clean-up below get down to NULL, which GStreamer requires before an element is
        // freed.
        element->refusals = 0;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
}
