#include "pipelinedriver.h"

#include "localname.h"
#include "logging.h"
#include "mpeglength.h"
#include "playbackthread.h"
#include "playlistfetch.h"
#include "streamaddress.h"
#include "streamprobe.h"

#include <algorithm>

namespace {

// A file that neither prerolls nor fails by then counts as undecodable, and
// its pipeline as stuck.
constexpr guint OpenTimeoutMs = 5000;
// A stream gets longer: the network may take its time, but what cannot play
// within this has failed, and says so well within 15 s.
constexpr guint StreamOpenTimeoutMs = 12000;
// A stream that broke is reached again this often, after 1, 2 and 4 s,
// before it counts as lost; one that played this long starts counting anew.
constexpr int StreamRetries = 3;
constexpr gint64 StreamSteadyUs = 30 * G_USEC_PER_SEC;
// No try starts later than this after the stream broke.
constexpr gint64 StreamRetryUs = 8 * G_USEC_PER_SEC;
// What GStreamer's sources say of data that stopped, with no reason of its own.
constexpr const char *GenericSourceError = "Internal data stream error.";
// A file a few samples long would otherwise start over thousands of times a
// second, each time as a new stream, keeping a core busy while it plays
// silence: repeats and steps come at most this often (microseconds). Files
// at least this long loop as before.
constexpr gint64 RepeatFloorUs = 20000;
// The bus message that tells the playback thread an entry was handed over.
constexpr const char *HandedOver = "kovra-handed-over";

// Names are the file system's bytes, which need not be UTF-8.
bool isUsable(const QString &entry) {
    return StreamAddress::isStream(entry) || LocalName::isFile(entry);
}

QByteArray uriOf(const QString &fileName) {
    if (StreamAddress::isStream(fileName))
        return QUrl(fileName).toEncoded();
    return LocalName::fileUri(fileName).toLatin1();
}

} // namespace

PipelineDriver::PipelineDriver(PlaybackThread &thread, Options options)
    : m_thread(thread), m_options(std::move(options)),
      m_pipeline(m_options.sinkFactory, thread.context(),
                 PlaybinPipeline::Handlers{
                     onBus, onAboutToFinish, this,
                     [this] { return gpointer(new std::shared_ptr<HandOverGate>(m_gate)); },
                     [](gpointer gate, GClosure *) {
                         delete static_cast<std::shared_ptr<HandOverGate> *>(gate);
                     }}),
      m_lengths(thread, m_options.lengthScan) {
    m_gate->driver = this;
    m_pipeline.setFilterFactories(m_options.filterFactory, m_options.streamWatchFactory);
}

PipelineDriver::~PipelineDriver() {
    {
        std::unique_lock lock(m_gate->mutex);
        m_gate->driver = nullptr;
        m_gate->idle.wait(lock, [this] { return m_gate->running == 0; });
    }
    m_life.reset();
    const bool prerolling = m_opening && !m_opening->prerolled;
    if (m_opening)
        dropTimeout();
    if (m_pipeline.exists())
        m_pipeline.drop(prerolling ? PlaybinPipeline::Drop::Abandon : PlaybinPipeline::Drop::Stop);
    const std::lock_guard lock(m_viewMutex);
    if (m_view.clock)
        gst_object_unref(m_view.clock);
}

PipelineDriver::View PipelineDriver::view() const {
    const std::lock_guard lock(m_viewMutex);
    View view = m_view;
    if (view.clock)
        gst_object_ref(view.clock);
    return view;
}

void PipelineDriver::later(std::function<void()> job, guint delayMs) {
    std::weak_ptr<int> life = m_life;
    m_thread.post(
        [life, job = std::move(job)] {
            if (life.lock())
                job();
        },
        delayMs);
}

bool PipelineDriver::admitted(const QString &fileName) const {
    return present(fileName) && (!m_options.admits || m_options.admits(fileName));
}

bool PipelineDriver::present(const QString &fileName) const {
    return m_options.present ? m_options.present(fileName) : isUsable(fileName);
}

// Jobs of the generation before, and the scan under way, are left behind.
void PipelineDriver::nextGeneration() {
    ++m_serial;
    m_lengths.cancelScans();
}

// Scans the entry's length; `then` gets it while the generation is the
// same one.
void PipelineDriver::startScan(int index, std::function<void(std::optional<double>)> then) {
    m_lengths.scan(
        index, m_sequence.entry(index),
        [this, serial = m_serial.load()] { return serial == m_serial; }, std::move(then));
}

void PipelineDriver::onAboutToFinish(GstElement *playbin, gpointer data) {
    const std::shared_ptr<HandOverGate> gate = *static_cast<std::shared_ptr<HandOverGate> *>(data);
    PipelineDriver *self = nullptr;
    {
        const std::lock_guard lock(gate->mutex);
        if (!(self = gate->driver))
            return;
        ++gate->running;
    }
    self->handOver(playbin);
    const std::lock_guard lock(gate->mutex);
    if (--gate->running == 0)
        gate->idle.notify_all();
}

void PipelineDriver::handOver(GstElement *playbin) {
    // Streaming thread: hand over what follows now, the same entry again or
    // the next one, so that it follows without a gap. It becomes current
    // when its stream starts; one that cannot be decoded fails then. The
    // next entry is handed over only while the current one plays: a short
    // file asks already while it prerolls, and a pipeline holding the next
    // entry cannot be seeked, as a user may do before pressing Play.
    PipelineDriver *self = this;
    const bool playing = self->m_ready && self->m_state == PlayState::Playing;
    const int current = self->m_sequence.current().index;
    const std::optional<int> next = self->m_sequence.queueNext(
        [self](const QString &entry) { return self->admitted(entry); },
        [playing, current](int index) { return playing || index == current; });
    if (!next)
        return;
    qCDebug(kovraPlayback, "Handing over %s ahead", qUtf8Printable(self->m_sequence.entry(*next)));
    const gint64 early = self->m_lastRepeat + RepeatFloorUs - g_get_monotonic_time();
    if (early > 0)
        g_usleep(gulong(early));
    self->m_lastRepeat = g_get_monotonic_time();
    // Through the bus, which reaches the playback thread only while the
    // pipeline lives.
    gst_element_post_message(
        playbin,
        gst_message_new_application(
            GST_OBJECT(playbin), gst_structure_new(HandedOver, "index", G_TYPE_INT, *next, "serial",
                                                   G_TYPE_UINT, self->m_serial.load(), nullptr)));
    g_object_set(playbin, "uri", uriOf(self->m_sequence.entry(*next)).constData(), nullptr);
}

// The queued entry is heard from now on: position and length are its own.
void PipelineDriver::startQueued() {
    if (!m_sequence.startQueued())
        return;
    m_parkedAtEnd.reset();
    m_lastStart = g_get_monotonic_time();
}

// A failed handover leaves the pipeline without an end of stream to come:
// the current entry is watched until its position stops short of moving
// while it plays, and the run goes on after the failed entry.
// Also watches an entry handed over ahead that never starts (a decoder that
// spins sends neither data nor an error): once playback has stood still for
// half a second with that same entry waiting, it is given up as one that
// failed. One watch at a time.
void PipelineDriver::watchPlayOut(unsigned serial) {
    if (std::exchange(m_watching, true))
        return;
    later(
        [this, serial] {
            m_watching = false;
            if (serial != m_serial || (!m_failedAhead && !m_sequence.hasQueued()))
                return;
            if (m_state == PlayState::Playing) {
                gint64 position = -1;
                gst_element_query_position(m_pipeline.clock(), GST_FORMAT_TIME, &position);
                const std::optional<PlaySequence::Slot> waiting = m_sequence.oldestQueued();
                const bool sameWaiting = waiting && m_watchedWaiting &&
                                         waiting->index == m_watchedWaiting->index &&
                                         waiting->pass == m_watchedWaiting->pass;
                const bool still = m_lastWatched && position == *m_lastWatched;
                m_stillTicks = still && (m_failedAhead || sameWaiting) ? m_stillTicks + 1 : 0;
                m_watchedWaiting = waiting;
                if (m_stillTicks >= (m_failedAhead ? 1 : 5)) {
                    m_lastWatched.reset();
                    m_stillTicks = 0;
                    goOnAfter(m_failedAhead ? *std::exchange(m_failedAhead, std::nullopt)
                                            : m_sequence.takeFailed());
                    publish();
                    return;
                }
                m_lastWatched = position;
            } else {
                m_lastWatched.reset();
            }
            watchPlayOut(serial);
        },
        100);
}

// The exact length of a queued MPEG entry, found while the one before it
// still plays.
void PipelineDriver::scanAhead(int index) {
    if (!m_lengths.has(index) || m_lengths[index] || !m_lengths.scans(m_sequence.entry(index)))
        return;
    startScan(index, [this, index](std::optional<double> length) {
        if (!length)
            return;
        m_lengths[index] = length;
        publish();
    });
}

gboolean PipelineDriver::onBus(GstBus *, GstMessage *message, gpointer data) {
    static_cast<PipelineDriver *>(data)->onMessage(message);
    return G_SOURCE_CONTINUE;
}

void PipelineDriver::onMessage(GstMessage *message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_APPLICATION: {
        const GstStructure *structure = gst_message_get_structure(message);
        gint index = -1;
        guint serial = 0;
        if (gst_structure_has_name(structure, PlaybinPipeline::StreamHeard)) {
            startQueued();
            break;
        }
        if (gst_structure_has_name(structure, HandedOver) &&
            gst_structure_get_int(structure, "index", &index) &&
            gst_structure_get_uint(structure, "serial", &serial) && serial == m_serial) {
            scanAhead(index);
            watchPlayOut(serial);
        }
        return;
    }
    case GST_MESSAGE_STREAM_START:
        if (!m_pipeline.postsStreamHeard())
            startQueued();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        if (m_opening && GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline.playbin())) {
            m_opening->prerolled = true;
            dropTimeout();
            finishOpenWhenReady();
        }
        break;
    case GST_MESSAGE_EOS:
        if (m_opening) {
            if (m_lastError.isEmpty())
                m_lastError = streamIsCurrent()
                                  ? QStringLiteral("the server ended the stream before it played")
                                  : QStringLiteral("the file ended before it played");
            failOpen(false);
        } else if (m_state != PlayState::NoFile && m_ready && streamIsCurrent()) {
            reconnect(QStringLiteral("the server closed the stream"));
        } else if (m_state != PlayState::NoFile && m_ready) {
            const PlaySequence::Slot from = m_failedAhead.value_or(m_sequence.current());
            m_failedAhead.reset();
            const gint64 early = m_lastStart + RepeatFloorUs - g_get_monotonic_time();
            if (early <= 0)
                goOnAfter(from);
            else
                later(
                    [this, from, serial = m_serial.load()] {
                        if (serial == m_serial && m_ready)
                            goOnAfter(from);
                    },
                    guint(early / 1000 + 1));
        }
        break;
    case GST_MESSAGE_ERROR:
        if (m_failedDecoders.isFailed(message)) {
            // A decoder that failed before goes on failing from its other
            // elements, at times after the next entry began to open: that
            // one must not be taken for broken.
            logError(message, {});
            return;
        }
        m_failedDecoders.add(message);
        m_pipelineFailed = true;
        if (m_opening) {
            logError(message, m_opening->slot);
            failOpen(false);
        } else if (m_failedAhead) {
            // The same failure again, from another element of its decoder.
            logError(message, *m_failedAhead);
        } else if (m_state != PlayState::NoFile && m_ready && streamIsCurrent()) {
            logError(message, m_sequence.current());
            m_pipelineFailed = false;
            reconnect(m_lastError);
        } else if (m_state != PlayState::NoFile && m_ready) {
            const bool ahead = m_sequence.hasQueued();
            const PlaySequence::Slot failed = m_sequence.takeFailed();
            logError(message, failed);
            // An entry handed over ahead fails while the one before it still
            // plays: that one plays out, and the run goes on after the
            // failed one when it ends.
            if (ahead) {
                m_failedAhead = failed;
                m_lastWatched.reset();
                watchPlayOut(m_serial);
            } else {
                goOnAfter(failed);
            }
        } else {
            logError(message, m_sequence.current());
        }
        break;
    case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        gst_message_parse_buffering(message, &percent);
        followBuffering(percent);
        break;
    }
    case GST_MESSAGE_TAG:
        if (!streamIsCurrent())
            return;
        takeStreamTags(message);
        break;
    case GST_MESSAGE_DURATION_CHANGED: {
        const int index = m_sequence.current().index;
        if (m_lengths.has(index) && !MpegLength::isMpegName(m_sequence.entry(index)))
            m_lengths[index].reset();
        break;
    }
    default:
        return;
    }
    publish();
}

void PipelineDriver::logError(GstMessage *message, PlaySequence::Slot slot) {
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    m_lastError = StreamAddress::reasonOf(QString::fromUtf8(error ? error->message : ""),
                                          QString::fromUtf8(debug ? debug : ""));
    qCWarning(kovraPlayback, "GStreamer error with %s: %s (%s)",
              slot.index < 0 ? "an entry that failed before"
                             : qUtf8Printable(m_sequence.entry(slot.index)),
              error ? error->message : "", debug ? debug : "");
    g_clear_error(&error);
    g_free(debug);
}

// Sets the slot's entry going towards a pause at its start, as the current
// entry; `then` learns, later, whether it opened.
void PipelineDriver::beginOpen(PlaySequence::Slot slot, Done then) {
    cancelOpen();
    nextGeneration();
    m_ready = false;
    m_reconnecting = false;
    m_failedAhead.reset();
    m_seekable = false;
    m_lastError.clear();
    const QString fileName = m_sequence.entry(slot.index);
    // NULL after an error, as in failOpen: a failed decoder left in place
    // (one handed over ahead) can keep the next file from prerolling.
    const GstState settled =
        std::exchange(m_pipelineFailed, false) ? GST_STATE_NULL : GST_STATE_READY;
    if (!admitted(fileName) || (m_pipeline.settle(settled), !m_pipeline.create(m_gain))) {
        later([then] { then(false); });
        return;
    }
    m_pipeline.flushBus(); // drop the previous file's messages
    m_buffering = false;
    // Before the preroll: a short file may ask for its successor already.
    m_sequence.setCurrent(slot);
    m_parkedAtEnd.reset();
    qCDebug(kovraPlayback, "Opening %s", qUtf8Printable(fileName));
    g_object_set(m_pipeline.playbin(), "uri", uriOf(fileName).constData(), nullptr);
    m_opening = Opening{slot, false, true, nullptr, std::move(then)};
    const GstStateChangeReturn change =
        gst_element_set_state(m_pipeline.playbin(), GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE) {
        failOpen(false);
        return;
    }
    m_opening->timeout = g_timeout_source_new(
        StreamAddress::isStream(fileName) ? StreamOpenTimeoutMs : OpenTimeoutMs);
    g_source_set_callback(
        m_opening->timeout,
        [](gpointer data) {
            static_cast<PipelineDriver *>(data)->openTimedOut();
            return gboolean(G_SOURCE_REMOVE);
        },
        this, nullptr);
    g_source_attach(m_opening->timeout, m_thread.context());
    // The frame scan runs while the pipeline prerolls in its own threads.
    if (!m_lengths[slot.index] && m_lengths.scans(fileName)) {
        m_opening->scanned = false;
        startScan(slot.index, [this, index = slot.index](std::optional<double> length) {
            if (!m_opening)
                return;
            m_lengths[index] = length;
            m_opening->scanned = true;
            finishOpenWhenReady();
        });
    }
    if (change != GST_STATE_CHANGE_ASYNC)
        m_opening->prerolled = true;
    finishOpenWhenReady();
}

void PipelineDriver::dropTimeout() {
    if (GSource *timeout = std::exchange(m_opening->timeout, nullptr)) {
        g_source_destroy(timeout);
        g_source_unref(timeout);
    }
}

void PipelineDriver::openTimedOut() {
    if (!m_opening)
        return;
    const QString fileName = m_sequence.entry(m_opening->slot.index);
    const bool stream = StreamAddress::isStream(fileName);
    const guint limit = stream ? StreamOpenTimeoutMs : OpenTimeoutMs;
    qCWarning(kovraPlayback, "Gave up opening %s: no preroll within %u ms",
              qUtf8Printable(fileName), limit);
    m_lastError =
        stream ? QStringLiteral("nothing that could be played came within %1 s").arg(limit / 1000)
               : QStringLiteral("no preroll within %1 ms").arg(limit);
    failOpen(true);
}

void PipelineDriver::finishOpenWhenReady() {
    if (!m_opening || !m_opening->prerolled || !m_opening->scanned)
        return;
    dropTimeout();
    if (!m_pipeline.hasAudio()) {
        failOpen(false);
        return;
    }
    const Done then = std::move(m_opening->then);
    const int index = m_opening->slot.index;
    m_opening.reset();
    m_ready = true;
    // A station's stream is heard as it comes: no seeking in it.
    const bool stream = StreamAddress::isStream(m_sequence.entry(index));
    m_seekable = !stream && m_pipeline.seekable();
    if (stream)
        m_streamSince = g_get_monotonic_time();
    qCDebug(kovraPlayback, "Opened %s: %.3f s", qUtf8Printable(m_sequence.entry(index)),
            entryLength(index).value_or(-1.0));
    // A sink with a volume of its own (a sound server's stream) takes
    // playbin's volume, but a new stream for the next entry starts from the
    // server's idea of it: give it ours again.
    m_pipeline.setVolume(m_gain);
    then(true);
}

void PipelineDriver::failOpen(bool stuck) {
    dropTimeout();
    if (m_lastError.isEmpty())
        m_lastError = QStringLiteral("it could not be decoded");
    const Done then = std::move(m_opening->then);
    m_opening.reset();
    nextGeneration();
    // NULL, not READY: a failed decoder left in place can fail the next
    // file too.
    if (stuck)
        m_pipeline.drop(PlaybinPipeline::Drop::Abandon);
    else
        m_pipeline.settle(GST_STATE_NULL);
    const QString address = m_sequence.entry(m_sequence.current().index);
    if (StreamAddress::isStream(address) && m_lastError == QLatin1String(GenericSourceError)) {
        explainFailure(address, then);
        return;
    }
    later([then] { then(false); });
}

// The HTTP source says only that its data stopped when the server cannot
// be reached at all: the reason is found on a thread of its own, and the
// open fails once it is known.
void PipelineDriver::explainFailure(const QString &address, Done then) {
    if (!m_prober)
        m_prober = std::make_unique<PlaybackThread>();
    std::weak_ptr<int> life = m_life;
    m_prober->post([this, life, address, then, &thread = m_thread] {
        const QString reason = StreamProbe::whyUnreachable(address);
        thread.post([this, life, reason, then] {
            if (!life.lock())
                return;
            m_lastError = reason;
            then(false);
        });
    });
}

// Whatever was to follow the open is dropped; the pipeline may still be
// prerolling and is settled by whatever comes next.
void PipelineDriver::cancelOpen() {
    if (!m_opening)
        return;
    dropTimeout();
    m_opening.reset();
    nextGeneration();
}

// The entry `from` has ended (or failed): while playing, the run goes on
// with the next entry that opens; otherwise, or when none is left, it is
// over. Repeats land here too when the play count was raised after the
// file had already asked for its successor.
void PipelineDriver::goOnAfter(PlaySequence::Slot from) {
    step(m_sequence.following(from, [this](const QString &e) { return present(e); }),
         m_lengths.size() + 1);
}

void PipelineDriver::step(std::optional<PlaySequence::Slot> next, int tries) {
    if (!next || m_state != PlayState::Playing || tries <= 0) {
        rewind({});
        return;
    }
    const PlaySequence::Slot slot = *next;
    beginOpen(slot, [this, slot, tries](bool opened) {
        if (!opened) {
            step(m_sequence.following(slot, [this](const QString &e) { return present(e); }),
                 tries - 1);
            return;
        }
        // Paused while the entry opened: it waits at its start.
        if (m_state == PlayState::Playing &&
            gst_element_set_state(m_pipeline.playbin(), GST_STATE_PLAYING) ==
                GST_STATE_CHANGE_FAILURE) {
            rewind({});
            return;
        }
        m_lastStart = g_get_monotonic_time();
        publish();
    });
}

// Back to the start of the first entry that opens, stopped.
void PipelineDriver::rewind(Done done) {
    const QStringList entries = m_sequence.entries();
    const int first = int(std::find_if(entries.begin(), entries.end(),
                                       [this](const QString &e) { return present(e); }) -
                          entries.begin());
    if (m_state != PlayState::NoFile && m_ready && m_sequence.current().index == first &&
        !m_sequence.hasQueued() && !m_failedAhead) {
        gst_element_set_state(m_pipeline.playbin(), GST_STATE_PAUSED);
        if (seekTo(0)) {
            m_sequence.restart(first);
            m_state = PlayState::Stopped;
            publish();
            if (done)
                done(true);
            return;
        }
    }
    rewindFrom(first, std::move(done));
}

void PipelineDriver::rewindFrom(int index, Done done) {
    if (index >= m_lengths.size()) {
        close();
        if (done)
            done(false);
        return;
    }
    beginOpen(PlaySequence::Slot{index, 0}, [this, index, done](bool opened) {
        if (!opened) {
            rewindFrom(index + 1, done);
            return;
        }
        m_state = PlayState::Stopped;
        publish();
        if (done)
            done(true);
    });
}

void PipelineDriver::close() {
    cancelOpen();
    nextGeneration();
    m_pipeline.settle(GST_STATE_NULL);
    m_sequence.reset({});
    m_lengths.reset(0);
    m_state = PlayState::NoFile;
    m_buffering = false;
    m_streamTitle.clear();
    m_station.clear();
    m_streamSince = 0;
    m_reconnecting = false;
    m_ready = false;
    m_parkedAtEnd.reset();
    m_failedAhead.reset();
    publish();
}

bool PipelineDriver::seekTo(double position) {
    m_parkedAtEnd.reset();
    // auparse turns an open end into an end at 0 and stops at once after any
    // seek; Sun audio gets its true end instead.
    const QString fileName = m_sequence.entry(m_sequence.current().index);
    return m_pipeline.seek(position,
                           fileName.endsWith(QLatin1String(".au"), Qt::CaseInsensitive) ||
                               fileName.endsWith(QLatin1String(".snd"), Qt::CaseInsensitive));
}

std::optional<double> PipelineDriver::entryLength(int index) {
    if (!m_lengths.has(index))
        return std::nullopt;
    if (!m_lengths[index])
        m_lengths[index] = m_pipeline.duration();
    return m_lengths[index];
}

// Hands what the getters read to them: while an entry opens they keep
// speaking of the previous one.
void PipelineDriver::publish() {
    const bool settled = m_ready && !m_opening && m_state != PlayState::NoFile;
    View view;
    {
        const std::lock_guard lock(m_viewMutex);
        view = m_view;
    }
    view.state = m_state;
    // A stream being reached counts as buffering from the start.
    const int shown = m_opening ? m_opening->slot.index : m_sequence.current().index;
    view.stream = shown >= 0 && StreamAddress::isStream(m_sequence.entry(shown));
    view.buffering = m_buffering || (view.stream && (m_opening || m_reconnecting));
    view.streamTitle = m_streamTitle;
    view.station = !m_station.isEmpty() || shown < 0 ? m_station
                                                     : m_entryTitles.value(m_sequence.entry(shown));
    view.settled = settled;
    view.parkedAtEnd = m_parkedAtEnd;
    if (settled || m_state == PlayState::NoFile) {
        const int index = m_sequence.current().index;
        view.length = settled ? entryLength(index) : std::nullopt;
        view.seekable = settled && m_seekable;
        view.entry = settled ? m_sequence.entry(index) : QString();
        // The file checks of a long playlist take their time: they are made
        // once per entry, generation and order, and never under the view's
        // lock.
        const PlaySequence::Slot current = m_sequence.current();
        if (settled && (!m_neighbours || m_neighbours->index != current.index ||
                        m_neighbours->pass != current.pass || m_neighbours->serial != m_serial))
            m_neighbours =
                Neighbours{current.index, current.pass, m_serial, neighbour(current, 1).has_value(),
                           neighbour(current, -1).has_value()};
        view.hasNext = settled && m_neighbours->next;
        view.hasPrevious = settled && m_neighbours->previous;
    }
    GstElement *clock = settled && m_pipeline.exists() ? m_pipeline.clock() : nullptr;
    GstElement *dropped = nullptr;
    if (clock != view.clock) {
        dropped = view.clock;
        view.clock = clock ? GST_ELEMENT(gst_object_ref(clock)) : nullptr;
    }
    {
        const std::lock_guard lock(m_viewMutex);
        m_view = std::move(view);
    }
    if (dropped)
        gst_object_unref(dropped);
    if (m_options.published)
        m_options.published();
}

void PipelineDriver::open(const QStringList &entries, Done done) {
    if (!m_pipeline.create(m_gain)) {
        done(false);
        return;
    }
    close();
    m_sequence.reset(entries);
    m_lengths.reset(int(entries.size()));
    m_entryTitles.clear();
    m_retries = 0;
    rewind(std::move(done));
}

void PipelineDriver::openPlaylist(const QList<PlaylistFile::Entry> &entries, Done done) {
    QStringList locations;
    QHash<QString, QString> titles;
    for (const PlaylistFile::Entry &entry : entries) {
        locations << entry.location;
        if (!entry.title.isEmpty())
            titles.insert(entry.location, entry.title);
    }
    open(locations, std::move(done));
    m_entryTitles = std::move(titles);
}

void PipelineDriver::openPlaylistAt(const QString &address, Done done) {
    if (!m_prober)
        m_prober = std::make_unique<PlaybackThread>();
    std::weak_ptr<int> life = m_life;
    m_prober->post([this, life, address, done, &thread = m_thread] {
        const PlaylistFetch::Result fetched = PlaylistFetch::fetch(address);
        thread.post([this, life, address, fetched, done] {
            if (!life.lock())
                return;
            if (!fetched.ok) {
                qCWarning(kovraPlayback, "Could not fetch the playlist %s: %s",
                          qUtf8Printable(address), qUtf8Printable(fetched.reason));
                m_lastError = fetched.reason;
                done(false);
                return;
            }
            const QList<PlaylistFile::Entry> entries = PlaylistFile::parse(
                fetched.body, *PlaylistFile::formatOfName(address), QUrl(address));
            if (entries.isEmpty()) {
                m_lastError = QStringLiteral("the playlist names nothing to play");
                done(false);
                return;
            }
            openPlaylist(entries, done);
        });
    });
}

bool PipelineDriver::play() {
    if (m_state == PlayState::NoFile)
        return false;
    if (m_state != PlayState::Playing && !m_ready && !m_opening && !m_reconnecting &&
        streamIsCurrent()) {
        m_state = PlayState::Playing; // a stopped stream: reached again
        reopenStream();
        publish();
        return true;
    }
    if (m_state != PlayState::Playing) {
        // An entry still opening starts once it has, a stream still
        // buffering once its buffer is full.
        if (m_ready && !(m_buffering && streamIsCurrent()) &&
            gst_element_set_state(m_pipeline.playbin(), GST_STATE_PLAYING) ==
                GST_STATE_CHANGE_FAILURE)
            return false;
        m_state = PlayState::Playing;
        m_lastStart = g_get_monotonic_time();
        publish();
    }
    return true;
}

bool PipelineDriver::pause() {
    if (m_state == PlayState::NoFile)
        return false;
    if (m_state == PlayState::Playing) {
        if (m_ready && gst_element_set_state(m_pipeline.playbin(), GST_STATE_PAUSED) ==
                           GST_STATE_CHANGE_FAILURE)
            return false;
        m_state = PlayState::Paused;
        publish();
    }
    return true;
}

void PipelineDriver::stop(Done done) {
    if (m_state == PlayState::NoFile) {
        done(false);
        return;
    }
    cancelOpen();
    if (streamIsCurrent()) {
        // A stream cannot go back to its start: it lets go of the server
        // and is reached afresh by the next play.
        nextGeneration();
        m_pipeline.settle(GST_STATE_NULL);
        m_ready = false;
        m_reconnecting = false;
        m_buffering = false;
        m_retries = 0;
        m_state = PlayState::Stopped;
        publish();
        done(true);
        return;
    }
    rewind(std::move(done));
}

void PipelineDriver::seek(double position, Done done) {
    if (m_state == PlayState::NoFile || !m_ready || m_opening) {
        done(false);
        return;
    }
    if (!m_sequence.hasQueued() && !m_failedAhead) {
        done(seekInPlace(position));
        return;
    }
    // The pipeline has taken the next entry already and would not seek the
    // one heard now.
    const PlaySequence::Slot slot = m_sequence.current();
    beginOpen(slot, [this, position, done](bool opened) {
        if (!opened) {
            goOnAfter(m_sequence.current());
            done(false);
            return;
        }
        const bool sought = seekInPlace(position);
        if (m_state == PlayState::Playing)
            gst_element_set_state(m_pipeline.playbin(), GST_STATE_PLAYING);
        publish();
        done(sought);
    });
}

bool PipelineDriver::seekInPlace(double position) {
    const std::optional<double> length = entryLength(m_sequence.current().index);
    if (length)
        position = std::min(position, *length);
    if (!seekTo(position))
        return false;
    if (length && position >= *length)
        m_parkedAtEnd = *length;
    publish();
    return true;
}

void PipelineDriver::setGain(double gain) {
    m_gain = gain;
    m_pipeline.setVolume(gain);
}

// The nearest entry after or before `from` in the play order that is there.
std::optional<PlaySequence::Slot> PipelineDriver::neighbour(PlaySequence::Slot from,
                                                            int direction) const {
    return m_sequence.neighbour(from, direction, [this](const QString &e) { return present(e); });
}

void PipelineDriver::setOrder(bool shuffle, bool repeat) {
    m_sequence.setOrder(shuffle, repeat);
    m_neighbours.reset();
    publish();
}

void PipelineDriver::stepTo(int direction, Done done) {
    if (m_state == PlayState::NoFile || !m_ready || m_opening ||
        !neighbour(m_sequence.current(), direction)) {
        done(false);
        return;
    }
    const PlaySequence::Slot current = m_sequence.current();
    stepFrom(current, direction, current, std::move(done));
}

// Tries the entries from `from` on in that direction; one that fails to open
// is passed over. `back` is where the step began.
void PipelineDriver::stepFrom(PlaySequence::Slot from, int direction, PlaySequence::Slot back,
                              Done done) {
    const std::optional<PlaySequence::Slot> to = neighbour(from, direction);
    if (!to) {
        beginOpen(back, [this, done](bool opened) {
            if (!opened) {
                rewind([done](bool) { done(false); });
                return;
            }
            m_state = PlayState::Stopped;
            publish();
            done(false);
        });
        return;
    }
    beginOpen(*to, [this, to, direction, back, done](bool opened) {
        if (!opened) {
            stepFrom(*to, direction, back, done);
            return;
        }
        m_state = PlayState::Stopped;
        publish();
        done(true);
    });
}

bool PipelineDriver::streamIsCurrent() const {
    const int index = m_opening ? m_opening->slot.index : m_sequence.current().index;
    return index >= 0 && StreamAddress::isStream(m_sequence.entry(index));
}

// The title a station sends (icydemux's StreamTitle, or an Ogg stream's
// comments) and its name (icy-name, as the organisation).
void PipelineDriver::takeStreamTags(GstMessage *message) {
    GstTagList *tags = nullptr;
    gst_message_parse_tag(message, &tags);
    gchar *text = nullptr;
    if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &text)) {
        QString title = QString::fromUtf8(text).trimmed();
        g_free(text);
        gchar *artist = nullptr;
        // An Ogg stream's comments give the artist apart.
        if (gst_tag_list_get_string(tags, GST_TAG_ARTIST, &artist) && *artist &&
            !title.contains(QLatin1String(" - ")))
            title = QString::fromUtf8(artist).trimmed() + QStringLiteral(" - ") + title;
        g_free(artist);
        if (title != m_streamTitle)
            qCDebug(kovraPlayback, "Stream title: %s", qUtf8Printable(title));
        m_streamTitle = title;
    }
    if (gst_tag_list_get_string(tags, GST_TAG_ORGANIZATION, &text)) {
        m_station = QString::fromUtf8(text).trimmed();
        g_free(text);
    }
    gst_tag_list_unref(tags);
}

// A stream that runs dry is paused until its buffer is full again, so that
// it goes on smoothly rather than in stutters; files only show the state.
void PipelineDriver::followBuffering(int percent) {
    const bool buffering = percent < 100;
    if (buffering != m_buffering && streamIsCurrent() && m_ready && !m_opening &&
        m_state == PlayState::Playing)
        gst_element_set_state(m_pipeline.playbin(),
                              buffering ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    m_buffering = buffering;
}

// A stream that ended or broke while it played is reached again a few times,
// waiting longer each time; then it is lost: closed, and `lost` says why.
bool PipelineDriver::reconnect(const QString &reason) {
    const PlaySequence::Slot slot = m_sequence.current();
    const QString address = m_sequence.entry(slot.index);
    const gint64 now = g_get_monotonic_time();
    if (m_streamSince && now - m_streamSince > StreamSteadyUs)
        m_retries = 0;
    m_streamSince = 0;
    if (m_retries == 0)
        m_brokeAt = now;
    nextGeneration();
    m_ready = false;
    m_pipeline.settle(GST_STATE_NULL);
    const guint delayMs = 1000u << std::min(m_retries, StreamRetries);
    // Tried again only while that still ends in an answer soon enough.
    if (m_retries >= StreamRetries || now + gint64(delayMs) * 1000 - m_brokeAt > StreamRetryUs) {
        qCWarning(kovraPlayback, "Gave up the stream %s: %s", qUtf8Printable(address),
                  qUtf8Printable(reason));
        close();
        if (m_options.lost)
            m_options.lost(address, reason);
        return false;
    }
    ++m_retries;
    qCWarning(kovraPlayback, "The stream %s broke (%s): reaching it again in %u ms",
              qUtf8Printable(address), qUtf8Printable(reason), delayMs);
    m_reconnecting = true;
    publish();
    later(
        [this, serial = m_serial.load()] {
            if (serial == m_serial)
                reopenStream();
        },
        delayMs);
    return true;
}

// Reaches the current stream afresh; it plays if the player plays.
void PipelineDriver::reopenStream() {
    beginOpen(m_sequence.current(), [this](bool opened) {
        if (!opened) {
            // Unless a stop or another open came while the failure's reason
            // was being found.
            if (m_state == PlayState::Playing && !m_ready && !m_opening && streamIsCurrent())
                reconnect(m_lastError);
            return;
        }
        if (m_state == PlayState::Playing && !m_buffering)
            gst_element_set_state(m_pipeline.playbin(), GST_STATE_PLAYING);
        publish();
    });
}
