#include "gstmediaplayer.h"

#include "m3uplaylist.h"
#include "midifilecheck.h"
#include "mpeglength.h"
#include "pipelinedriver.h"
#include "playbackthread.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <future>
#include <gst/gst.h>
#include <mutex>

namespace {

bool gstReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = gst_init_check(nullptr, nullptr, nullptr); });
    return ready;
}

double seconds(gint64 nanoseconds) {
    return double(nanoseconds) / double(GST_SECOND);
}

// A view's reference on its clock element, dropped with the copy.
struct HeldView : PipelineDriver::View {
    explicit HeldView(const PipelineDriver::View &view) : View(view) {}
    ~HeldView() {
        if (clock)
            gst_object_unref(clock);
    }
    HeldView(const HeldView &) = delete;
    HeldView &operator=(const HeldView &) = delete;
};

} // namespace

struct GstMediaPlayer::Impl {
    Options options;
    std::unique_ptr<AudioFilterBin> filters;
    qint32 playCount = 1;
    bool shuffle = false, repeat = false;
    double gain = 1.0;
    // Made on the first file, in this order, and dropped in the reverse.
    std::unique_ptr<PlaybackThread> thread;
    std::unique_ptr<PipelineDriver> driver;

    ~Impl() {
        if (!driver)
            return;
        thread->call([this] { driver.reset(); });
        thread.reset();
    }

    void start() {
        if (driver)
            return;
        thread = std::make_unique<PlaybackThread>();
        driver = std::make_unique<PipelineDriver>(
            *thread,
            PipelineDriver::Options{options.sinkFactory, options.lengthScan, options.admits,
                                    [f = filters.get()] { return f->create(); }});
        driver->sequence().setPlayCount(playCount);
        driver->sequence().setOrder(shuffle, repeat);
        driver->setGain(gain); // before any pipeline exists: nothing to race with
    }

    // Runs `job` on the playback thread and returns its result.
    template <typename Job> auto call(Job job) {
        decltype(job()) result{};
        thread->call([&] { result = job(); });
        return result;
    }

    // Starts an operation that finishes later and waits for its outcome.
    bool await(const std::function<void(PipelineDriver::Done)> &start) {
        auto outcome = std::make_shared<std::promise<bool>>();
        std::future<bool> result = outcome->get_future();
        thread->post([start, outcome] {
            auto once = std::make_shared<std::once_flag>();
            start([outcome, once](bool ok) {
                std::call_once(*once, [&] { outcome->set_value(ok); });
            });
        });
        return result.get();
    }

    HeldView view() const { return HeldView(driver ? driver->view() : PipelineDriver::View()); }

    bool step(int direction) {
        if (!driver)
            return false;
        PipelineDriver *stepping = driver.get();
        return await([stepping, direction](PipelineDriver::Done done) {
            stepping->stepTo(direction, std::move(done));
        });
    }
};

GstMediaPlayer::GstMediaPlayer() : GstMediaPlayer(Options()) {}

GstMediaPlayer::GstMediaPlayer(SinkFactory sinkFactory)
    : GstMediaPlayer(Options{std::move(sinkFactory), {}, {}, {}}) {}

GstMediaPlayer::GstMediaPlayer(Options options) : d(std::make_unique<Impl>()) {
    if (!options.lengthScan)
        options.lengthScan = MpegLength::scan;
    if (!options.admits)
        options.admits = MidiFileCheck::admitsFile;
    d->filters = std::make_unique<AudioFilterBin>(options.gainTags);
    d->options = std::move(options);
}

GstMediaPlayer::~GstMediaPlayer() = default;

bool GstMediaPlayer::setFileName(const QString &fileName) {
    if (!gstReady())
        return false;
    d->start();
    QStringList entries{QFileInfo(fileName).absoluteFilePath()};
    if (M3uPlaylist::isPlaylistName(fileName))
        entries = M3uPlaylist::read(fileName).value_or(QStringList()); // none: closed, failed
    d->filters->setInPlaylist(M3uPlaylist::isPlaylistName(fileName));
    PipelineDriver *driver = d->driver.get();
    return d->await(
        [driver, entries](PipelineDriver::Done done) { driver->open(entries, std::move(done)); });
}

bool GstMediaPlayer::play() {
    return d->driver && d->call([this] { return d->driver->play(); });
}

bool GstMediaPlayer::pause() {
    return d->driver && d->call([this] { return d->driver->pause(); });
}

bool GstMediaPlayer::stop() {
    if (!d->driver)
        return false;
    PipelineDriver *driver = d->driver.get();
    return d->await([driver](PipelineDriver::Done done) { driver->stop(std::move(done)); });
}

std::optional<double> GstMediaPlayer::position() {
    const HeldView view = d->view();
    gint64 position = 0;
    if (view.state == NoFile || !view.settled || !view.clock)
        return std::nullopt;
    if (!gst_element_query_position(view.clock, GST_FORMAT_TIME, &position))
        return view.parkedAtEnd;
    double result = std::max(0.0, seconds(position));
    if (view.length)
        result = std::min(result, *view.length);
    return result;
}

bool GstMediaPlayer::setPosition(double seconds) {
    if (!d->driver || !std::isfinite(seconds) || seconds < 0)
        return false;
    PipelineDriver *driver = d->driver.get();
    return d->await(
        [driver, seconds](PipelineDriver::Done done) { driver->seek(seconds, std::move(done)); });
}

std::optional<double> GstMediaPlayer::duration() {
    const HeldView view = d->view();
    if (view.state == NoFile)
        return std::nullopt;
    return view.length;
}

bool GstMediaPlayer::setPlayCount(qint32 count) {
    if (count < 1)
        return false;
    d->playCount = count;
    if (d->driver)
        d->driver->sequence().setPlayCount(count);
    return true;
}

bool GstMediaPlayer::setVolume(qint32 volume) {
    // Hundredths of a decibel; playbin's volume is a linear factor up to 10.
    d->gain = std::min(10.0, std::pow(10.0, double(volume) / 2000.0));
    if (d->driver)
        d->thread->post([driver = d->driver.get(), gain = d->gain] { driver->setGain(gain); });
    return true;
}

std::optional<qint32> GstMediaPlayer::playState() {
    const HeldView view = d->view();
    if (view.state != NoFile && view.buffering)
        return qint32(Opening);
    return view.state;
}

bool GstMediaPlayer::canSeek() {
    const HeldView view = d->view();
    return view.state != NoFile && view.seekable;
}

bool GstMediaPlayer::hasNext() {
    const HeldView view = d->view();
    return view.state != NoFile && view.hasNext;
}

bool GstMediaPlayer::hasPrevious() {
    const HeldView view = d->view();
    return view.state != NoFile && view.hasPrevious;
}

bool GstMediaPlayer::next() {
    return d->step(1);
}

bool GstMediaPlayer::previous() {
    return d->step(-1);
}

QString GstMediaPlayer::currentEntry() {
    const HeldView view = d->view();
    return view.state == NoFile ? QString() : view.entry;
}

void GstMediaPlayer::setAudioFilters(const AudioFilterSettings &settings) {
    d->filters->apply(settings);
}

void GstMediaPlayer::setPlayOrder(bool shuffle, bool repeat) {
    d->shuffle = shuffle;
    d->repeat = repeat;
    if (d->driver)
        d->driver->sequence().setOrder(shuffle, repeat);
}
