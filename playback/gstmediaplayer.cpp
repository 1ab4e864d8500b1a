#include "gstmediaplayer.h"

#include "audiooutput.h"
#include "m3uplaylist.h"
#include "midisynth.h"
#include "mpeglength.h"
#include "playsequence.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gst/gst.h>
#include <mutex>
#include <vector>

namespace {

// A file that neither prerolls nor fails by then counts as undecodable.
constexpr GstClockTime OpenTimeout = 5 * GST_SECOND;
constexpr GstClockTime SeekTimeout = 2 * GST_SECOND;
bool gstReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = gst_init_check(nullptr, nullptr, nullptr); });
    return ready;
}

bool isUsable(const QString &entry) {
    return QFileInfo(entry).isFile();
}

QByteArray uriOf(const QString &fileName) {
    return QUrl::fromLocalFile(fileName).toEncoded();
}

double seconds(gint64 nanoseconds) {
    return double(nanoseconds) / double(GST_SECOND);
}

} // namespace

struct GstMediaPlayer::Impl {
    SinkFactory sinkFactory;
    GstElement *playbin = nullptr;
    // The audio sink as handed to playbin: the window asks for the position
    // every few tens of milliseconds, and asking the sink itself spares a
    // walk through every bin of the pipeline on each tick.
    GstElement *sink = nullptr;
    GstBus *bus = nullptr;
    PlaySequence sequence;
    std::vector<std::optional<double>> lengths; // per entry, once known
    qint32 state = NoFile;
    bool buffering = false;
    double gain = 1.0;
    // Set after a seek to the very end: qtdemux then ends the stream without
    // a segment, so no element knows a position until the next seek.
    std::optional<double> parkedAtEnd;

    ~Impl();
    bool createPipeline();
    bool waitForPreroll();
    bool openEntry(PlaySequence::Slot slot);
    bool sinkHasAudio();
    bool rewind();
    void close();
    bool seekTo(double position);
    void pump();
    void goOnAfter(PlaySequence::Slot from);
    std::optional<double> entryLength(int index);
    std::optional<int> neighbour(int direction) const;
    bool step(int direction);

    static void onAboutToFinish(GstElement *playbin, gpointer data);
    static void onElementSetup(GstElement *playbin, GstElement *element, gpointer data);
};

GstMediaPlayer::Impl::~Impl() {
    if (!playbin)
        return;
    gst_element_set_state(playbin, GST_STATE_NULL);
    g_signal_handlers_disconnect_by_data(playbin, this);
    gst_object_unref(bus);
    if (sink)
        gst_object_unref(sink);
    gst_object_unref(playbin);
}

bool GstMediaPlayer::Impl::createPipeline() {
    if (playbin)
        return true;
    if (!gstReady())
        return false;
    playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return false;
    gst_object_ref_sink(playbin);
    if ((sink = sinkFactory ? sinkFactory() : AudioOutput::createSink())) {
        gst_object_ref_sink(sink);
        g_object_set(playbin, "audio-sink", sink, nullptr);
    }
    // Audio only, and the volume applied in the pipeline rather than handed
    // to the sound server, so that a volume number always means the same gain.
    gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio+soft-volume");
    g_object_set(playbin, "volume", gain, nullptr);
    bus = gst_element_get_bus(playbin);
    g_signal_connect(playbin, "about-to-finish", G_CALLBACK(onAboutToFinish), this);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(onElementSetup), this);
    return true;
}

void GstMediaPlayer::Impl::onAboutToFinish(GstElement *playbin, gpointer data) {
    // Streaming thread: hand over a repeat now, so that it follows without a
    // gap. Other entries are opened when this one has ended.
    auto *self = static_cast<Impl *>(data);
    if (const std::optional<int> next = self->sequence.queueRepeat(isUsable))
        g_object_set(playbin, "uri", uriOf(self->sequence.entry(*next)).constData(), nullptr);
}

void GstMediaPlayer::Impl::onElementSetup(GstElement *, GstElement *element, gpointer) {
    if (MidiSynth::isSynth(element))
        MidiSynth::configure(element);
    else
        AudioOutput::configure(element);
}

bool GstMediaPlayer::Impl::waitForPreroll() {
    const gint64 deadline = g_get_monotonic_time() + gint64(OpenTimeout / GST_USECOND);
    for (;;) {
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0)
            return false;
        // Messages of other types are dropped: nothing before the preroll
        // matters once the file has opened.
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus, GstClockTime(left) * GST_USECOND,
            GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        if (!message)
            return false;
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(playbin);
        gst_message_unref(message);
        if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_EOS)
            return false;
        if (fromPipeline)
            return true;
    }
}

// Opens the slot's entry, paused at its start, as the current entry.
bool GstMediaPlayer::Impl::openEntry(PlaySequence::Slot slot) {
    const QString fileName = sequence.entry(slot.index);
    if (!isUsable(fileName))
        return false;
    gst_element_set_state(playbin, GST_STATE_READY);
    gst_bus_set_flushing(bus, TRUE); // drop the previous file's messages
    gst_bus_set_flushing(bus, FALSE);
    buffering = false;
    // Before the preroll: a short file may ask for its successor already.
    sequence.setCurrent(slot);
    g_object_set(playbin, "uri", uriOf(fileName).constData(), nullptr);
    bool opened = gst_element_set_state(playbin, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
    // The frame scan runs here while the pipeline prerolls in its own threads.
    if (opened && !lengths[slot.index] && MpegLength::isMpegName(fileName))
        lengths[slot.index] = MpegLength::scan(fileName);
    if (!opened || !waitForPreroll() || !sinkHasAudio()) {
        // NULL, not READY: a failed decoder left in place can fail the next
        // file too.
        gst_element_set_state(playbin, GST_STATE_NULL);
        return false;
    }
    entryLength(slot.index);
    // A sink with a volume of its own (a sound server's stream) takes
    // playbin's volume, but a new stream for the next entry starts from the
    // server's idea of it: give it ours again.
    g_object_set(playbin, "volume", gain, nullptr);
    return true;
}

// A preroll without any audio stream (a video or a picture) leaves the
// audio sink without caps.
bool GstMediaPlayer::Impl::sinkHasAudio() {
    if (!sink) // playbin made its own
        g_object_get(playbin, "audio-sink", &sink, nullptr);
    if (!sink)
        return false;
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    const bool hasAudio = pad && gst_pad_has_current_caps(pad);
    if (pad)
        gst_object_unref(pad);
    return hasAudio;
}

// Back to the start of the first entry that opens, stopped.
bool GstMediaPlayer::Impl::rewind() {
    const QStringList entries = sequence.entries();
    const int first = int(std::find_if(entries.begin(), entries.end(), isUsable) - entries.begin());
    const PlaySequence::Slot current = sequence.current();
    if (state != NoFile && current.index == first && !sequence.hasQueued()) {
        gst_element_set_state(playbin, GST_STATE_PAUSED);
        if (seekTo(0)) {
            sequence.restart(first);
            state = Stopped;
            return true;
        }
    }
    for (int i = first; i < entries.size(); ++i) {
        if (openEntry(PlaySequence::Slot{i, 0})) {
            state = Stopped;
            return true;
        }
    }
    close();
    return false;
}

void GstMediaPlayer::Impl::close() {
    if (playbin)
        gst_element_set_state(playbin, GST_STATE_NULL);
    sequence.reset({});
    lengths.clear();
    state = NoFile;
    buffering = false;
    parkedAtEnd.reset();
}

bool GstMediaPlayer::Impl::seekTo(double position) {
    parkedAtEnd.reset();
    const auto target = gint64(std::llround(position * double(GST_SECOND)));
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    // auparse turns an open end into an end at 0 and stops at once after any
    // seek; Sun audio gets its true end instead.
    GstSeekType stopType = GST_SEEK_TYPE_NONE;
    gint64 stop = -1;
    const QString fileName = sequence.entry(sequence.current().index);
    if ((fileName.endsWith(QLatin1String(".au"), Qt::CaseInsensitive) ||
         fileName.endsWith(QLatin1String(".snd"), Qt::CaseInsensitive)) &&
        gst_element_query_duration(playbin, GST_FORMAT_TIME, &stop) && stop > 0)
        stopType = GST_SEEK_TYPE_SET;
    if (!gst_element_seek(playbin, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, target, stopType,
                          stop))
        return false;
    return gst_element_get_state(playbin, nullptr, nullptr, SeekTimeout) ==
           GST_STATE_CHANGE_SUCCESS;
}

// Takes in what the pipeline reported since the last call. The windows poll
// every few tens of milliseconds, which is soon enough for everything that
// the streaming threads do not already handle themselves.
void GstMediaPlayer::Impl::pump() {
    if (!bus)
        return;
    while (GstMessage *message = gst_bus_pop(bus)) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STREAM_START:
            sequence.startQueued();
            break;
        case GST_MESSAGE_EOS:
            if (state != NoFile)
                goOnAfter(sequence.current());
            break;
        case GST_MESSAGE_ERROR:
            if (state != NoFile)
                goOnAfter(sequence.takeFailed());
            break;
        case GST_MESSAGE_BUFFERING: {
            gint percent = 100;
            gst_message_parse_buffering(message, &percent);
            buffering = percent < 100;
            break;
        }
        case GST_MESSAGE_DURATION_CHANGED: {
            const int index = sequence.current().index;
            if (index >= 0 && index < int(lengths.size()) &&
                !MpegLength::isMpegName(sequence.entry(index)))
                lengths[index].reset();
            break;
        }
        default:
            break;
        }
        gst_message_unref(message);
    }
}

// The entry `from` has ended (or failed): while playing, the run goes on
// with the next entry that opens; otherwise, or when none is left, it is
// over. Repeats land here too when the play count was raised after the
// file had already asked for its successor.
void GstMediaPlayer::Impl::goOnAfter(PlaySequence::Slot from) {
    std::optional<PlaySequence::Slot> next = sequence.following(from, isUsable);
    for (int tries = int(lengths.size()) + 1; next && state == Playing && tries > 0; --tries) {
        if (openEntry(*next)) {
            if (gst_element_set_state(playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
                return;
            break;
        }
        next = sequence.following(*next, isUsable);
    }
    rewind();
}

std::optional<double> GstMediaPlayer::Impl::entryLength(int index) {
    if (index < 0 || index >= int(lengths.size()))
        return std::nullopt;
    if (lengths[index])
        return lengths[index];
    const QString fileName = sequence.entry(index);
    if (MpegLength::isMpegName(fileName))
        lengths[index] = MpegLength::scan(fileName);
    gint64 length = 0;
    if (!lengths[index] && gst_element_query_duration(playbin, GST_FORMAT_TIME, &length) &&
        length >= 0)
        lengths[index] = seconds(length);
    return lengths[index];
}

GstMediaPlayer::GstMediaPlayer() : GstMediaPlayer(SinkFactory()) {}

GstMediaPlayer::GstMediaPlayer(SinkFactory sinkFactory) : d(std::make_unique<Impl>()) {
    d->sinkFactory = std::move(sinkFactory);
}

GstMediaPlayer::~GstMediaPlayer() = default;

bool GstMediaPlayer::setFileName(const QString &fileName) {
    if (!d->createPipeline())
        return false;
    d->close();
    QStringList entries{QFileInfo(fileName).absoluteFilePath()};
    if (M3uPlaylist::isPlaylistName(fileName)) {
        const std::optional<QStringList> playlist = M3uPlaylist::read(fileName);
        if (!playlist)
            return false;
        entries = *playlist;
    }
    d->sequence.reset(entries);
    d->lengths.assign(entries.size(), std::nullopt);
    return d->rewind();
}

bool GstMediaPlayer::play() {
    d->pump();
    if (d->state == NoFile)
        return false;
    if (d->state != Playing) {
        if (gst_element_set_state(d->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            return false;
        d->state = Playing;
    }
    return true;
}

bool GstMediaPlayer::pause() {
    d->pump();
    if (d->state == NoFile)
        return false;
    if (d->state == Playing) {
        if (gst_element_set_state(d->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            return false;
        d->state = Paused;
    }
    return true;
}

bool GstMediaPlayer::stop() {
    d->pump();
    if (d->state == NoFile)
        return false;
    return d->rewind();
}

std::optional<double> GstMediaPlayer::position() {
    d->pump();
    if (d->state == NoFile)
        return std::nullopt;
    gint64 position = 0;
    if (!gst_element_query_position(d->sink ? d->sink : d->playbin, GST_FORMAT_TIME, &position))
        return d->parkedAtEnd;
    double result = std::max(0.0, seconds(position));
    if (const std::optional<double> length = d->entryLength(d->sequence.current().index))
        result = std::min(result, *length);
    return result;
}

bool GstMediaPlayer::setPosition(double seconds) {
    d->pump();
    if (d->state == NoFile || !std::isfinite(seconds) || seconds < 0)
        return false;
    const std::optional<double> length = d->entryLength(d->sequence.current().index);
    if (length)
        seconds = std::min(seconds, *length);
    if (!d->seekTo(seconds))
        return false;
    if (length && seconds >= *length)
        d->parkedAtEnd = *length;
    return true;
}

std::optional<double> GstMediaPlayer::duration() {
    d->pump();
    if (d->state == NoFile)
        return std::nullopt;
    return d->entryLength(d->sequence.current().index);
}

bool GstMediaPlayer::setPlayCount(qint32 count) {
    if (count < 1)
        return false;
    d->sequence.setPlayCount(count);
    return true;
}

bool GstMediaPlayer::setVolume(qint32 volume) {
    // Hundredths of a decibel; playbin's volume is a linear factor up to 10.
    d->gain = std::min(10.0, std::pow(10.0, double(volume) / 2000.0));
    if (d->playbin)
        g_object_set(d->playbin, "volume", d->gain, nullptr);
    return true;
}

std::optional<qint32> GstMediaPlayer::playState() {
    d->pump();
    if (d->state != NoFile && d->buffering)
        return qint32(Opening);
    return d->state;
}

// The nearest usable entry after (direction 1) or before (-1) the current
// one, in the same pass through the playlist.
std::optional<int> GstMediaPlayer::Impl::neighbour(int direction) const {
    if (state == NoFile)
        return std::nullopt;
    const QStringList entries = sequence.entries();
    for (int i = sequence.current().index + direction; i >= 0 && i < entries.size(); i += direction)
        if (isUsable(entries[i]))
            return i;
    return std::nullopt;
}

// Opens the neighbouring entry that plays, stopped at its start. With no
// such entry nothing changes; when every one fails to open, the current
// entry is opened again, stopped at its start.
bool GstMediaPlayer::Impl::step(int direction) {
    if (!neighbour(direction))
        return false;
    const PlaySequence::Slot from = sequence.current();
    for (std::optional<int> to = neighbour(direction); to; to = neighbour(direction)) {
        if (openEntry(PlaySequence::Slot{*to, from.pass})) {
            state = Stopped;
            return true;
        }
        // Skipped over: the search goes on from the failed entry.
        sequence.setCurrent(PlaySequence::Slot{*to, from.pass});
    }
    if (openEntry(from))
        state = Stopped;
    else
        rewind();
    return false;
}

bool GstMediaPlayer::canSeek() {
    d->pump();
    if (d->state == NoFile)
        return false;
    GstQuery *query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = FALSE;
    if (gst_element_query(d->playbin, query))
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
    gst_query_unref(query);
    return seekable;
}

bool GstMediaPlayer::hasNext() {
    d->pump();
    return d->neighbour(1).has_value();
}

bool GstMediaPlayer::hasPrevious() {
    d->pump();
    return d->neighbour(-1).has_value();
}

bool GstMediaPlayer::next() {
    d->pump();
    return d->step(1);
}

bool GstMediaPlayer::previous() {
    d->pump();
    return d->step(-1);
}

QString GstMediaPlayer::currentEntry() {
    d->pump();
    if (d->state == NoFile)
        return {};
    return d->sequence.entry(d->sequence.current().index);
}
