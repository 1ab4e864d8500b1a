#include "playbinpipeline.h"

#include "audiooutput.h"
#include "logging.h"
#include "midisynth.h"
#include "pipelinestopper.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace {

constexpr GstClockTime SeekTimeout = 2 * GST_SECOND;
// A healthy pipeline is down to READY or NULL in a few milliseconds; one
// that takes longer is taken for stuck and given up.
constexpr int StopTimeoutMs = 2000;

} // namespace

PlaybinPipeline::PlaybinPipeline(SinkFactory sinkFactory, GMainContext *context, Handlers handlers)
    : m_sinkFactory(std::move(sinkFactory)), m_context(context), m_handlers(handlers) {}

PlaybinPipeline::~PlaybinPipeline() {
    if (m_playbin)
        drop(Drop::Stop);
}

bool PlaybinPipeline::create(double gain) {
    if (m_playbin)
        return true;
    m_playbin = gst_element_factory_make("playbin", nullptr);
    if (!m_playbin)
        return false;
    gst_object_ref_sink(m_playbin);
    if ((m_sink = m_sinkFactory ? m_sinkFactory() : AudioOutput::createSink())) {
        m_sink = withFilters(m_sink);
        gst_object_ref_sink(m_sink);
        g_object_set(m_playbin, "audio-sink", m_sink, nullptr);
        // The probe keeps its own flag: a pipeline given up on may still
        // stream after this object has forgotten it.
        if (GstPad *pad = gst_element_get_static_pad(m_sink, "sink")) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onSinkEvent,
                              new std::atomic<bool>(false),
                              [](gpointer flag) { delete static_cast<std::atomic<bool> *>(flag); });
            gst_object_unref(pad);
        }
    }
    if (GstElement *watch = m_streamWatchFactory ? m_streamWatchFactory() : nullptr)
        g_object_set(m_playbin, "audio-filter", watch, nullptr);
    // Audio only, and the volume applied in the pipeline rather than handed
    // to the sound server, so that a volume number always means the same gain.
    gst_util_set_object_arg(G_OBJECT(m_playbin), "flags", "audio+soft-volume");
    g_object_set(m_playbin, "volume", gain, nullptr);
    m_bus = gst_element_get_bus(m_playbin);
    m_watch = gst_bus_create_watch(m_bus);
    g_source_set_callback(m_watch, G_SOURCE_FUNC(m_handlers.onMessage), m_handlers.data, nullptr);
    g_source_attach(m_watch, m_context);
    g_signal_connect_data(m_playbin, "about-to-finish", G_CALLBACK(m_handlers.onAboutToFinish),
                          m_handlers.handOverData(), m_handlers.release, GConnectFlags(0));
    g_signal_connect(m_playbin, "element-setup", G_CALLBACK(onElementSetup), nullptr);
    return true;
}

// The filters run after playsink's queue, on the thread that feeds the sink:
// what they have done is then only what the sink holds, and a change is
// heard soon; the queue ahead of them carries playback over the next entry's
// opening. One bin holds them and the sink for playbin.
//
// playsink hands the user's volume to the first element in that bin that
// has a stream volume, looking into the last added first: a sound server's
// sink (its stream volume, heard at once), else the volume element here
// after the filters (a sink without one, as in the tests), never a volume
// inside the filters.
GstElement *PlaybinPipeline::withFilters(GstElement *sink) const {
    GstElement *filters = m_filterFactory ? m_filterFactory() : nullptr;
    if (!filters)
        return sink;
    GstElement *volume = gst_element_factory_make("volume", nullptr);
    GstElement *bin = gst_bin_new("kovra-output");
    gst_bin_add(GST_BIN(bin), filters);
    if (volume)
        gst_bin_add(GST_BIN(bin), volume);
    gst_bin_add(GST_BIN(bin), sink);
    GstPad *pad = gst_element_get_static_pad(filters, "sink");
    const bool linked = volume ? gst_element_link_many(filters, volume, sink, nullptr)
                               : gst_element_link(filters, sink);
    if (!linked || !pad) {
        qCWarning(kovraPlayback, "The sound filters do not link to the sink; playing without them");
        if (pad)
            gst_object_unref(pad);
        gst_object_ref(sink);
        gst_bin_remove(GST_BIN(bin), sink);
        gst_object_unref(gst_object_ref_sink(bin));
        return sink;
    }
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    return bin;
}

GstPadProbeReturn PlaybinPipeline::onSinkEvent(GstPad *pad, GstPadProbeInfo *info, gpointer data) {
    auto *newStream = static_cast<std::atomic<bool> *>(data);
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        *newStream = true;
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT && newStream->exchange(false)) {
        GstElement *sink = GST_ELEMENT(GST_PAD_PARENT(pad));
        gst_element_post_message(sink, gst_message_new_application(
                                           GST_OBJECT(sink), gst_structure_new_empty(StreamHeard)));
    }
    return GST_PAD_PROBE_OK;
}

namespace {

// A stream's tags as they leave the HTTP source (the station's name) and
// the ICY demuxer (each title), told on the bus at once: an Ogg demuxer
// further down drops what comes before its own headers.
GstPadProbeReturn tellTags(GstPad *pad, GstPadProbeInfo *info, gpointer) {
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_TAG) {
        GstTagList *tags = nullptr;
        gst_event_parse_tag(event, &tags);
        GstElement *element = GST_ELEMENT(GST_PAD_PARENT(pad));
        if (element)
            gst_element_post_message(
                element, gst_message_new_tag(GST_OBJECT(element), gst_tag_list_copy(tags)));
    }
    return GST_PAD_PROBE_OK;
}

void watchTags(GstPad *pad) {
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, tellTags, nullptr, nullptr);
}

} // namespace

void PlaybinPipeline::onElementSetup(GstElement *, GstElement *element, gpointer) {
    GstElementFactory *factory = gst_element_get_factory(element);
    const char *kind = factory ? GST_OBJECT_NAME(factory) : "";
    if (g_str_equal(kind, "souphttpsrc")) {
        // A server that stops answering is an error after a few seconds, and
        // the player, not the source, decides on trying again.
        g_object_set(element, "timeout", guint(4), "retries", gint(0), "user-agent", "Kovra/2.2b",
                     nullptr);
        if (GstPad *pad = gst_element_get_static_pad(element, "src")) {
            watchTags(pad);
            gst_object_unref(pad);
        }
        return;
    }
    if (g_str_equal(kind, "icydemux")) {
        g_signal_connect(element, "pad-added",
                         G_CALLBACK(+[](GstElement *, GstPad *pad, gpointer) { watchTags(pad); }),
                         nullptr);
        return;
    }
    if (MidiSynth::isSynth(element))
        MidiSynth::configure(element);
    else
        AudioOutput::configure(element);
}

void PlaybinPipeline::drop(Drop how) {
    GstElement *playbin = std::exchange(m_playbin, nullptr);
    g_source_destroy(m_watch);
    g_source_unref(std::exchange(m_watch, nullptr));
    gst_object_unref(std::exchange(m_bus, nullptr));
    // Stopped first: the streaming threads may be in the handlers.
    if (how == Drop::Stop) {
        switch (m_stopper.setStateWithin(playbin, GST_STATE_NULL, StopTimeoutMs)) {
        case PipelineStopper::Outcome::Reached:
            break;
        case PipelineStopper::Outcome::Refused:
            qCWarning(kovraPlayback, "A pipeline refused to stop; it is left to stop on its own");
            how = Drop::Abandon;
            break;
        case PipelineStopper::Outcome::Stuck:
            qCWarning(kovraPlayback, "Gave up a pipeline that did not stop within %d ms",
                      StopTimeoutMs);
            how = Drop::Forget;
            break;
        }
    }
    g_signal_handlers_disconnect_by_data(playbin, m_handlers.data);
    g_signal_handlers_disconnect_matched(playbin, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(m_handlers.onAboutToFinish),
                                         nullptr);
    if (m_sink)
        gst_object_unref(std::exchange(m_sink, nullptr));
    if (how == Drop::Abandon)
        PipelineStopper::abandon(playbin);
    else
        gst_object_unref(playbin);
}

bool PlaybinPipeline::settle(GstState state) {
    if (!m_playbin)
        return true;
    switch (m_stopper.setStateWithin(m_playbin, state, StopTimeoutMs)) {
    case PipelineStopper::Outcome::Reached:
        return true;
    case PipelineStopper::Outcome::Refused:
        // Left above the state, it would keep what it holds (a failed
        // decoder among it) into the next open.
        qCWarning(kovraPlayback, "A pipeline refused to go down to %s; a new one is made",
                  gst_element_state_get_name(state));
        drop(Drop::Abandon);
        return false;
    case PipelineStopper::Outcome::Stuck:
        qCWarning(kovraPlayback, "Gave up a pipeline that did not stop within %d ms",
                  StopTimeoutMs);
        drop(Drop::Forget);
        return false;
    }
    return false;
}

void PlaybinPipeline::flushBus() {
    gst_bus_set_flushing(m_bus, TRUE);
    gst_bus_set_flushing(m_bus, FALSE);
}

bool PlaybinPipeline::hasAudio() {
    if (!m_sink) // playbin made its own
        g_object_get(m_playbin, "audio-sink", &m_sink, nullptr);
    if (!m_sink)
        return false;
    GstPad *pad = gst_element_get_static_pad(m_sink, "sink");
    const bool hasAudio = pad && gst_pad_has_current_caps(pad);
    if (pad)
        gst_object_unref(pad);
    return hasAudio;
}

std::optional<double> PlaybinPipeline::duration() const {
    gint64 length = 0;
    if (!m_playbin || !gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &length) ||
        length < 0)
        return std::nullopt;
    return double(length) / double(GST_SECOND);
}

bool PlaybinPipeline::seekable() const {
    if (!m_playbin)
        return false;
    GstQuery *query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = FALSE;
    if (gst_element_query(m_playbin, query))
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
    gst_query_unref(query);
    return seekable;
}

bool PlaybinPipeline::seek(double seconds, bool toTrueEnd) {
    const auto target = gint64(std::llround(seconds * double(GST_SECOND)));
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    GstSeekType stopType = GST_SEEK_TYPE_NONE;
    gint64 stop = -1;
    if (toTrueEnd && gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &stop) && stop > 0)
        stopType = GST_SEEK_TYPE_SET;
    if (!gst_element_seek(m_playbin, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, target,
                          stopType, stop))
        return false;
    return gst_element_get_state(m_playbin, nullptr, nullptr, SeekTimeout) ==
           GST_STATE_CHANGE_SUCCESS;
}

void PlaybinPipeline::setVolume(double gain) {
    if (m_playbin)
        g_object_set(m_playbin, "volume", gain, nullptr);
}
