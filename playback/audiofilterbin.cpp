#include "audiofilterbin.h"

#include "buffercutter.h"
#include "logging.h"
#include "replaygaintagreader.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <gst/gst.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char *BandName[AudioFilterSettings::Bands] = {
    "band0", "band1", "band2", "band3", "band4", "band5", "band6", "band7", "band8", "band9"};

double linear(double db) {
    return std::pow(10.0, db / 20.0);
}

// Strips the ReplayGain values from a tag event (the gain comes from here).
bool stripGains(GstPadProbeInfo *info) {
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    GstTagList *tags = nullptr;
    gst_event_parse_tag(event, &tags);
    static const char *const gains[] = {GST_TAG_TRACK_GAIN, GST_TAG_TRACK_PEAK, GST_TAG_ALBUM_GAIN,
                                        GST_TAG_ALBUM_PEAK, GST_TAG_REFERENCE_LEVEL};
    bool found = false;
    for (const char *tag : gains)
        found = found || gst_tag_list_get_tag_size(tags, tag) > 0;
    if (!found)
        return false;
    GstTagList *kept = gst_tag_list_copy(tags);
    for (const char *tag : gains)
        gst_tag_list_remove_tag(kept, tag);
    GstEvent *replacement = gst_event_new_tag(kept);
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = replacement;
    return true;
}

} // namespace

// While the filters are tuned, the sound goes through them in pieces this
// long: what they have done and the sink has not yet played is then a piece
// or two, and a change is heard after that and the device's buffer.
constexpr GstClockTime TuningPieceNs = 20 * GST_MSECOND;

struct AudioFilterBin::State {
    TagReader reader;
    mutable std::mutex mutex;
    AudioFilterSettings settings;
    bool inPlaylist = false;
    QString file;                           // of the stream playing now
    std::map<QString, ReplayGainTags> tags; // of the files heard so far
    // The file of each stream that has entered playsink's queue and not yet
    // left it, in order; read when its start reaches the filters.
    std::vector<std::pair<std::string, QString>> queuedFiles;
    double gainDb = 0;
    const std::shared_ptr<BufferCutter> cutter = std::make_shared<BufferCutter>(TuningPieceNs);
    // Of the latest bin; weak, as the pipeline owns it.
    GWeakRef rgvolume, limiter, equalizer, preAmp;

    State() {
        for (GWeakRef *ref : {&rgvolume, &limiter, &equalizer, &preAmp})
            g_weak_ref_init(ref, nullptr);
    }
    ~State() {
        for (GWeakRef *ref : {&rgvolume, &limiter, &equalizer, &preAmp})
            g_weak_ref_clear(ref);
    }

    ReplayGainTags tagsOfLocked(const QString &fileName) {
        if (fileName.isEmpty())
            return {};
        auto it = tags.find(fileName);
        if (it == tags.end()) {
            if (tags.size() > 256)
                tags.clear();
            it = tags.emplace(fileName, reader(fileName)).first;
        }
        return it->second;
    }

    // Sets every element of the latest bin to the settings. With ReplayGain
    // off no file's tags are read: they are read when it is turned on.
    void pushLocked() {
        gainDb = settings.mode == ReplayGainMode::Off
                     ? 0.0
                     : ReplayGain::gainDb(settings.mode, inPlaylist, tagsOfLocked(file),
                                          settings.preAmpDb, settings.fallbackDb);
        if (auto *element = static_cast<GstElement *>(g_weak_ref_get(&rgvolume))) {
            // Headroom at its top: rgvolume would hold a raised stream
            // without a peak tag at 0 dB, and clipping is kept off here
            // (the peak tags) and by rglimiter instead.
            g_object_set(element, "pre-amp", 0.0, "headroom", 60.0, "fallback-gain", gainDb,
                         nullptr);
            gst_object_unref(element);
        }
        if (auto *element = static_cast<GstElement *>(g_weak_ref_get(&limiter))) {
            // Only a raised stream can clip: one held at or below its own
            // level keeps its peaks as they are, and costs no limiting.
            g_object_set(element, "enabled",
                         gboolean(settings.mode != ReplayGainMode::Off && gainDb > 0), nullptr);
            gst_object_unref(element);
        }
        if (auto *element = static_cast<GstElement *>(g_weak_ref_get(&equalizer))) {
            for (int band = 0; band < AudioFilterSettings::Bands; ++band)
                g_object_set(element, BandName[band],
                             settings.equalizerOn
                                 ? std::clamp(settings.bandsDb[band], ReplayGain::MinEqualizerDb,
                                              ReplayGain::MaxEqualizerDb)
                                 : 0.0,
                             nullptr);
            gst_object_unref(element);
        }
        if (auto *element = static_cast<GstElement *>(g_weak_ref_get(&preAmp))) {
            const double db = settings.equalizerOn ? std::clamp(settings.equalizerPreAmpDb,
                                                                ReplayGain::MinEqualizerDb,
                                                                ReplayGain::MaxEqualizerDb)
                                                   : 0.0;
            g_object_set(element, "volume", linear(db), nullptr);
            gst_object_unref(element);
        }
    }

    // Decoding thread, as a stream enters playsink's queue: the file it
    // comes from is asked now, while it is still the one upstream (when its
    // start leaves the queue the next entry may be decoding already).
    void streamQueued(GstPad *pad, GstEvent *event) {
        QString fileName;
        GstQuery *query = gst_query_new_uri();
        if (gst_pad_peer_query(pad, query)) {
            gchar *uri = nullptr;
            gst_query_parse_uri(query, &uri);
            if (uri)
                fileName = QUrl::fromEncoded(QByteArray(uri)).toLocalFile();
            g_free(uri);
        }
        gst_query_unref(query);
        const gchar *id = nullptr;
        gst_event_parse_stream_start(event, &id);
        std::lock_guard lock(mutex);
        if (queuedFiles.size() > 16)
            queuedFiles.erase(queuedFiles.begin());
        queuedFiles.emplace_back(id ? id : "", fileName);
    }

    // The sink's thread: a new stream brings its own gain, set before its
    // first sample reaches rgvolume.
    void streamStarted(GstEvent *event) {
        const gchar *id = nullptr;
        gst_event_parse_stream_start(event, &id);
        const std::string streamId = id ? id : "";
        std::lock_guard lock(mutex);
        // Streams leave the queue in the order they entered it; a flush
        // may have dropped some starts that were still in it.
        auto it = std::find_if(queuedFiles.begin(), queuedFiles.end(),
                               [&](const auto &entry) { return entry.first == streamId; });
        if (it != queuedFiles.end()) {
            file = it->second;
            queuedFiles.erase(queuedFiles.begin(), it + 1);
        }
        pushLocked();
        qCDebug(kovraPlayback, "ReplayGain %.2f dB for %s", gainDb, qPrintable(file));
    }

    static GstPadProbeReturn onQueued(GstPad *pad, GstPadProbeInfo *info, gpointer data) {
        auto *self = static_cast<std::shared_ptr<State> *>(data)->get();
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START)
            self->streamQueued(pad, event);
        return GST_PAD_PROBE_OK;
    }

    static GstPadProbeReturn onEvent(GstPad *, GstPadProbeInfo *info, gpointer data) {
        auto *self = static_cast<std::shared_ptr<State> *>(data)->get();
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START)
            self->streamStarted(event);
        else if (GST_EVENT_TYPE(event) == GST_EVENT_TAG)
            stripGains(info);
        return GST_PAD_PROBE_OK;
    }

    static void addProbe(GstElement *element, GstPadProbeCallback callback,
                         const std::shared_ptr<State> &self) {
        if (GstPad *pad = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), callback,
                              new std::shared_ptr<State>(self), [](gpointer data) {
                                  delete static_cast<std::shared_ptr<State> *>(data);
                              });
            gst_object_unref(pad);
        }
    }
};

AudioFilterBin::AudioFilterBin(TagReader reader) : m_state(std::make_shared<State>()) {
    m_state->reader = reader ? std::move(reader) : TagReader(ReplayGainTagReader::read);
}

AudioFilterBin::~AudioFilterBin() = default;

GstElement *AudioFilterBin::create() {
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *rgvolume = gst_element_factory_make("rgvolume", nullptr);
    GstElement *limiter = gst_element_factory_make("rglimiter", nullptr);
    GstElement *equalizer = nullptr;
    {
        // GStreamer registers the equalizer's band type on first use without
        // a lock of its own: players made on several threads at once must
        // not make their first equalizers side by side.
        static std::mutex making;
        std::lock_guard lock(making);
        equalizer = gst_element_factory_make("equalizer-10bands", nullptr);
    }
    GstElement *preAmp = gst_element_factory_make("volume", nullptr);
    GstElement *elements[] = {convert, rgvolume, limiter, equalizer, preAmp};
    if (!convert || !rgvolume || !limiter || !equalizer || !preAmp) {
        qCWarning(kovraPlayback, "No ReplayGain or equalizer: a GStreamer plugin is missing");
        for (GstElement *element : elements)
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        return nullptr;
    }
    GstElement *bin = gst_bin_new("kovra-sound-filters");
    gst_bin_add_many(GST_BIN(bin), convert, rgvolume, limiter, equalizer, preAmp, nullptr);
    gst_element_link_many(convert, rgvolume, limiter, equalizer, preAmp, nullptr);
    for (auto [element, name] : {std::pair{convert, "sink"}, std::pair{preAmp, "src"}}) {
        GstPad *pad = gst_element_get_static_pad(element, name);
        gst_element_add_pad(bin, gst_ghost_pad_new(name, pad));
        gst_object_unref(pad);
    }
    if (GstPad *pad = gst_element_get_static_pad(convert, "src")) {
        BufferCutter::attach(m_state->cutter, pad);
        gst_object_unref(pad);
    }
    State::addProbe(rgvolume, State::onEvent, m_state);
    std::lock_guard lock(m_state->mutex);
    g_weak_ref_set(&m_state->rgvolume, rgvolume);
    g_weak_ref_set(&m_state->limiter, limiter);
    g_weak_ref_set(&m_state->equalizer, equalizer);
    g_weak_ref_set(&m_state->preAmp, preAmp);
    m_state->file.clear();
    m_state->queuedFiles.clear();
    m_state->pushLocked();
    return bin;
}

GstElement *AudioFilterBin::createStreamWatch() {
    GstElement *watch = gst_element_factory_make("identity", "kovra-stream-watch");
    if (!watch)
        return nullptr;
    // Only its pad is wanted: no signal or message for each buffer.
    g_object_set(watch, "signal-handoffs", FALSE, "silent", TRUE, nullptr);
    State::addProbe(watch, State::onQueued, m_state);
    return watch;
}

void AudioFilterBin::apply(const AudioFilterSettings &settings) {
    std::lock_guard lock(m_state->mutex);
    m_state->settings = settings;
    m_state->pushLocked();
}

void AudioFilterBin::setTuning(bool tuning) {
    m_state->cutter->setOn(tuning);
}

AudioFilterSettings AudioFilterBin::settings() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->settings;
}

void AudioFilterBin::setInPlaylist(bool inPlaylist) {
    std::lock_guard lock(m_state->mutex);
    m_state->inPlaylist = inPlaylist;
}

double AudioFilterBin::currentGainDb() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->gainDb;
}

std::array<double, AudioFilterSettings::Bands> AudioFilterBin::bandCentres() {
    std::array<double, AudioFilterSettings::Bands> centres{};
    // Asked before any file has started GStreamer (the window shows them).
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
        return centres;
    GstElement *equalizer = gst_element_factory_make("equalizer-10bands", nullptr);
    if (!equalizer)
        return centres;
    gst_object_ref_sink(equalizer);
    for (int band = 0; band < AudioFilterSettings::Bands; ++band) {
        GObject *child =
            gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(equalizer), guint(band));
        if (child) {
            g_object_get(child, "freq", &centres[band], nullptr);
            g_object_unref(child);
        }
    }
    gst_object_unref(equalizer);
    return centres;
}

// Read from GStreamer's preset file rather than loaded into an element:
// some of its values lie outside the bands' range, and setting them only
// warns. They are held within the sliders' range and steps.
QList<AudioFilterBin::Preset> AudioFilterBin::presets() {
    QList<Preset> presets{Preset{QStringLiteral("Flat"), {}}};
    std::vector<std::string> dirs;
    if (const char *path = g_getenv("GST_PRESET_PATH"))
        for (const QString &dir : QString::fromLocal8Bit(path).split(QLatin1Char(':')))
            dirs.push_back(dir.toStdString());
    for (const gchar *const *data = g_get_system_data_dirs(); *data; ++data)
        dirs.push_back(std::string(*data) + "/gstreamer-1.0/presets");
    for (const std::string &dir : dirs) {
        GKeyFile *file = g_key_file_new();
        const std::string name = dir + "/GstIirEqualizer10Bands.prs";
        if (g_key_file_load_from_file(file, name.c_str(), G_KEY_FILE_NONE, nullptr)) {
            gchar **groups = g_key_file_get_groups(file, nullptr);
            for (gchar **group = groups; *group; ++group) {
                if (g_str_has_prefix(*group, "_"))
                    continue;
                QString title = QString::fromUtf8(*group);
                title[0] = title[0].toUpper();
                Preset preset{title, {}};
                for (int band = 0; band < AudioFilterSettings::Bands; ++band)
                    preset.bandsDb[size_t(band)] = std::clamp(
                        std::round(g_key_file_get_double(file, *group, BandName[band], nullptr)),
                        ReplayGain::MinEqualizerDb, ReplayGain::MaxEqualizerDb);
                presets << preset;
            }
            g_strfreev(groups);
        }
        g_key_file_free(file);
        if (presets.size() > 1)
            break;
    }
    return presets;
}
