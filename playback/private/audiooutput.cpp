#include "audiooutput.h"

#include <QFileInfo>
#include <QString>
#include <cstring>
#include <mutex>

namespace {

// An MP3 decoder hands on every frame (26 ms) as a buffer of its own, and
// every buffer costs the streaming threads a wake-up or two on its way
// through the queue to the sink. Decoders gather their output to this much
// instead; playback and positions are not affected, and the volume is the
// sound server's (with the Equalizer window open the filters cut these
// buffers short again).
constexpr gint64 DecoderOutputNs = 400 * GST_MSECOND;
// A sound card's or sound server's buffer is refilled in segments of this
// length (the default is 10 ms), each costing the sink's thread a wake-up and
// a write: at 50 ms segments a FLAC file costs more to hand on than to
// decode. With 100 ms segments the sink wakes ten times a second. Pause,
// stop and seeks flush or cork the buffer, and the volume is the sound
// server's stream volume, so none of them waits for it. An equalizer or
// ReplayGain change waits for what was filtered before it: the buffer in the
// sink and the device's two segments (200 ms in all, GStreamer's own
// default); with the Equalizer window open the buffers are cut short, and a
// change is heard within some 200 ms.
constexpr gint64 DeviceSegmentUs = 100 * 1000;
constexpr gint64 DeviceBufferUs = 2 * DeviceSegmentUs;

// Decoded sound waits in playsink's queue, ahead of the filters and the
// sink: about-to-finish comes when the decoder has read its file, and the
// next entry must be opened and flowing before what lies downstream has been
// played. With the device's buffer this is the hand-over's margin. Not
// GStreamer's second: a file of a second would then lie whole in the queue
// once it has prerolled, and its end would be reached before it plays.
// Counted in time only, as buffers are 40 ms (a WAV file) to 400 ms (a
// decoder's) long; full, it holds up to some 300 kB.
constexpr guint64 HandOverMarginNs = 600 * GST_MSECOND;

// The queue playsink puts between playbin's audio filter and the sink.
bool isPlaysinkAudioQueue(GstElement *element) {
    GstElementFactory *factory = gst_element_get_factory(element);
    return factory && g_str_equal(GST_OBJECT_NAME(factory), "queue") &&
           g_str_has_prefix(GST_OBJECT_NAME(element), "aqueue");
}

// What goes to the device: stereo at the rate of most music (which then
// needs no resampling here), in floating point so that nothing is lost on
// the way; the sound server takes it to the device's own rate.
#define OutputCaps "audio/x-raw,format=F32LE,rate=44100,channels=2,layout=interleaved"

// The base classes are looked up by name: linking GStreamer's audio library
// for two type checks would load it, and the libraries it needs, at every
// start of the player. Once an element of such a class exists, so does the
// class.
bool isA(GstElement *element, const char *typeName) {
    const GType type = g_type_from_name(typeName);
    return type != 0 && g_type_is_a(G_OBJECT_TYPE(element), type);
}

// Every sound card has a node under /dev, and every sound server a socket or
// an address; with none of them there is nothing to probe, and probing every
// kind of sink in turn would cost tens of milliseconds for nothing.
bool nothingToProbe() {
    if (QFileInfo::exists(QStringLiteral("/dev/snd")) ||
        QFileInfo::exists(QStringLiteral("/dev/dsp")) || qEnvironmentVariableIsSet("PULSE_SERVER"))
        return false;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    for (const QString &socket :
         {runtime + QStringLiteral("/pulse/native"), runtime + QStringLiteral("/pipewire-0"),
          QStringLiteral("/run/pulse/native"), QStringLiteral("/var/run/pulse/native")})
        if (socket.startsWith(QLatin1Char('/')) && QFileInfo::exists(socket))
            return false;
    return true;
}

// autoaudiosink picks its device when it goes to READY and, when no device
// opens, quietly puts a fakesink inside itself. Opening it once tells both.
bool probeDevice() {
    GstElement *probe = gst_element_factory_make("autoaudiosink", nullptr);
    if (!probe)
        return false;
    gst_object_ref_sink(probe);
    bool found = false;
    if (gst_element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
        GstIterator *children = gst_bin_iterate_elements(GST_BIN(probe));
        GValue item = G_VALUE_INIT;
        if (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
            auto *child = GST_ELEMENT(g_value_get_object(&item));
            GstElementFactory *factory = gst_element_get_factory(child);
            const char *name = factory ? GST_OBJECT_NAME(factory) : "";
            found = std::strcmp(name, "fakesink") != 0;
            g_value_unset(&item);
        }
        gst_iterator_free(children);
    }
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    return found;
}

} // namespace

bool AudioOutput::deviceAvailable() {
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] { available = !nothingToProbe() && probeDevice(); });
    return available;
}

GstElement *AudioOutput::createSink() {
    if (deviceAvailable()) {
        // The device gets one format for the pipeline's whole life. A new
        // rate or channel count from the next entry of a playlist would
        // otherwise make the sink open its stream anew at the hand-over:
        // a sound server's stream drops what it had queued (some 100 ms of
        // sound) and starts again at full volume.
        GstElement *sink = gst_parse_bin_from_description(
            "audioconvert ! audioresample ! capsfilter caps=" OutputCaps " ! autoaudiosink", TRUE,
            nullptr);
        return sink ? sink : gst_element_factory_make("autoaudiosink", nullptr);
    }
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    // Holding on to the last buffer is only for looking at it afterwards.
    if (sink)
        g_object_set(sink, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
    return sink;
}

void AudioOutput::configure(GstElement *element) {
    if (isA(element, "GstAudioDecoder"))
        g_object_set(element, "min-latency", DecoderOutputNs, nullptr);
    else if (isA(element, "GstAudioBaseSink"))
        g_object_set(element, "buffer-time", DeviceBufferUs, "latency-time", DeviceSegmentUs,
                     nullptr);
    else if (isPlaysinkAudioQueue(element)) // by time alone
        g_object_set(element, "max-size-time", HandOverMarginNs, "max-size-buffers", guint(0),
                     "max-size-bytes", guint(0), nullptr);
}
