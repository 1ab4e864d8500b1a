#include "gstmediaplayer.h"

#include "commandqueue.h"
#include "midifilecheck.h"
#include "mpeglength.h"
#include "pipelinedriver.h"
#include "playbackthread.h"
#include "playlistfile.h"
#include "pluginregistry.h"
#include "streamaddress.h"
#include "teardownworker.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <gst/gst.h>
#include <mutex>

namespace {

bool gstReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        PluginRegistry::usePrivate();
        ready = gst_init_check(nullptr, nullptr, nullptr);
    });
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

// The way back from the playback thread to the player's own thread: calls
// queued to the player while it lives, dropped once it is being destroyed.
struct Relay {
    std::mutex mutex;
    GstMediaPlayer *target = nullptr;
    std::atomic<bool> viewPending{false};

    void post(std::function<void(GstMediaPlayer &)> call) {
        const std::lock_guard lock(mutex);
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target, [target = target, call = std::move(call)] { call(*target); },
            Qt::QueuedConnection);
    }
};

// What lives on the playback thread. Once the player is destroyed,
// commands not yet begun are dropped and the caller's functions are no
// longer called.
struct Engine {
    std::shared_ptr<AudioFilterBin> filters; // outlives the driver's pipelines
    std::unique_ptr<PipelineDriver> driver;
    CommandQueue commands;
    std::shared_ptr<std::atomic<bool>> closed = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// `function`, while `closed` is false; after that, `otherwise`.
template <typename Result, typename... Args>
std::function<Result(Args...)> whileOpen(std::function<Result(Args...)> function,
                                         std::shared_ptr<std::atomic<bool>> closed,
                                         Result otherwise) {
    if (!function)
        return function;
    return [function = std::move(function), closed = std::move(closed),
            otherwise](Args... args) -> Result {
        return *closed ? otherwise : function(std::forward<Args>(args)...);
    };
}

} // namespace

struct GstMediaPlayer::Impl {
    GstMediaPlayer *q;
    Options options;
    std::shared_ptr<AudioFilterBin> filters;
    qint32 playCount = 1;
    bool shuffle = false, repeat = false;
    double gain = 1.0;
    std::shared_ptr<Relay> relay = std::make_shared<Relay>();
    // Made on the first command, and handed over to be finished elsewhere.
    std::unique_ptr<PlaybackThread> thread;
    std::unique_ptr<Engine> engine;
    std::atomic<PipelineDriver *> driver{nullptr};
    // While an outcome's `then` runs: the view as it was when the command
    // was done, so that the getters there speak of that command's result
    // and not of a later command already under way.
    std::shared_ptr<const PipelineDriver::View> pinned;

    // What the change signals last told, on the player's thread.
    PlayState shownState = PlayState::NoFile;
    QString shownEntry;
    bool shownSeekable = false;
    std::optional<double> shownLength;
    StreamTags shownTags;

    explicit Impl(GstMediaPlayer *player) : q(player) { relay->target = player; }

    ~Impl() {
        {
            const std::lock_guard lock(relay->mutex);
            relay->target = nullptr;
        }
        driver = nullptr;
        if (!thread)
            return;
        *engine->closed = true;
        std::shared_ptr<PlaybackThread> playback(std::move(thread));
        std::shared_ptr<Engine> finished(std::move(engine));
        TeardownWorker::finish([playback, finished]() mutable {
            playback->call([&finished] { finished.reset(); });
            playback.reset();
        });
    }

    void start() {
        if (thread)
            return;
        thread = std::make_unique<PlaybackThread>();
        engine = std::make_unique<Engine>();
        engine->filters = filters;
        std::weak_ptr<Relay> back = relay;
        const std::shared_ptr<std::atomic<bool>> closed = engine->closed;
        PipelineDriver::Options driverOptions{
            options.sinkFactory,
            whileOpen(PipelineDriver::LengthScan(options.lengthScan), closed,
                      std::optional<double>()),
            whileOpen(options.admits, closed, false), whileOpen(options.present, closed, false),
            [back] {
                const std::shared_ptr<Relay> relay = back.lock();
                if (relay && !relay->viewPending.exchange(true))
                    relay->post([](GstMediaPlayer &player) { player.d->showView(); });
            },
            [back](const QString &address, const QString &reason) {
                if (const std::shared_ptr<Relay> relay = back.lock())
                    relay->post([address, reason](GstMediaPlayer &player) {
                        player.d->showView();
                        emit player.openFailed(address, reason);
                    });
            },
            // The engine keeps the bin past the driver and its pipelines.
            [f = filters.get()] { return f->create(); },
            [f = filters.get()] { return f->createStreamWatch(); }};
        engine->driver = std::make_unique<PipelineDriver>(*thread, std::move(driverOptions));
        engine->driver->sequence().setPlayCount(playCount);
        engine->driver->sequence().setOrder(shuffle, repeat);
        engine->driver->setGain(gain); // before any pipeline exists: nothing to race with
        driver = engine->driver.get();
    }

    // Queues `command` behind those given before; its outcome reaches
    // `shown` (on this thread, for the signals) and then `then`.
    void command(std::function<void(PipelineDriver &, CommandQueue::Done)> command, Outcome then,
                 std::function<void(GstMediaPlayer &, bool)> shown = {}) {
        start();
        Engine *running = engine.get();
        std::shared_ptr<Relay> back = relay;
        thread->post([running, back, command = std::move(command), then = std::move(then),
                      shown = std::move(shown)] {
            running->commands.push(
                [running, command](CommandQueue::Done done) {
                    if (*running->closed)
                        return; // its outcome would reach no one
                    command(*running->driver, std::move(done));
                },
                [back, then, shown, running](bool ok) {
                    // The view's reference on its clock goes with the last copy.
                    std::shared_ptr<const PipelineDriver::View> snapshot(
                        new PipelineDriver::View(running->driver->view()),
                        [](const PipelineDriver::View *view) {
                            if (view->clock)
                                gst_object_unref(view->clock);
                            delete view;
                        });
                    back->post([then, shown, ok, snapshot](GstMediaPlayer &player) {
                        const auto saved = std::exchange(player.d->pinned, snapshot);
                        player.d->showView();
                        if (shown)
                            shown(player, ok);
                        if (then)
                            then(ok);
                        player.d->pinned = saved;
                    });
                });
        });
    }

    HeldView view() const {
        if (pinned) {
            PipelineDriver::View copy = *pinned;
            if (copy.clock)
                gst_object_ref(copy.clock);
            return HeldView(copy);
        }
        PipelineDriver *current = driver.load();
        return HeldView(current ? current->view() : PipelineDriver::View());
    }

    // Tells what changed since the last time, as the typed signals.
    void showView() {
        relay->viewPending = false;
        const HeldView now = view();
        const PlayState state = displayedState(now);
        const bool open = now.state != PlayState::NoFile;
        const QString entry = open ? now.entry : QString();
        const bool seekable = open && now.seekable;
        if (entry != shownEntry)
            emit q->entryChanged(shownEntry = entry);
        if (now.length && now.length != shownLength)
            emit q->lengthKnown(*now.length);
        shownLength = now.length;
        if (seekable != shownSeekable)
            emit q->seekableChanged(shownSeekable = seekable);
        if (state != shownState)
            emit q->stateChanged(shownState = state);
        const StreamTags tags{now.streamTitle, now.station};
        if (!(tags == shownTags)) {
            shownTags = tags;
            emit q->streamTagsChanged();
        }
    }

    // Buffering shows as Opening, and a stream being reached buffers too.
    static PlayState displayedState(const PipelineDriver::View &view) {
        if (view.buffering && (view.state != PlayState::NoFile || view.stream))
            return PlayState::Opening;
        return view.state;
    }
};

GstMediaPlayer::GstMediaPlayer() : GstMediaPlayer(Options()) {}

GstMediaPlayer::GstMediaPlayer(SinkFactory sinkFactory)
    : GstMediaPlayer(Options{std::move(sinkFactory), {}, {}, {}, {}}) {}

GstMediaPlayer::GstMediaPlayer(Options options) : d(std::make_unique<Impl>(this)) {
    if (!options.lengthScan)
        options.lengthScan = [](const QString &fileName, const std::atomic<bool> &cancelled) {
            return MpegLength::scan(fileName, cancelled);
        };
    if (!options.admits)
        options.admits = MidiFileCheck::admitsFile;
    d->filters = std::make_shared<AudioFilterBin>(options.gainTags);
    d->options = std::move(options);
}

GstMediaPlayer::~GstMediaPlayer() = default;

void GstMediaPlayer::setFileName(const QString &fileName, Outcome then) {
    // Written on the playback thread before the outcome is posted back.
    const auto reason = std::make_shared<QString>();
    std::shared_ptr<AudioFilterBin> filters = d->filters;
    d->command(
        [fileName, reason, filters](PipelineDriver &driver, CommandQueue::Done done) {
            if (!gstReady()) {
                done(false);
                return;
            }
            auto told = [&driver, reason, done = std::move(done)](bool ok) {
                *reason = driver.lastError();
                done(ok);
            };
            const bool stream = StreamAddress::isStream(fileName);
            const bool playlist = PlaylistFile::formatOfName(fileName).has_value();
            filters->setInPlaylist(playlist);
            if (!playlist) {
                driver.open({stream ? fileName : QFileInfo(fileName).absoluteFilePath()}, told);
                return;
            }
            // A station's playlist is fetched on a worker; a file's is read
            // here, off the player's thread.
            if (stream) {
                driver.openPlaylistAt(fileName, told);
                return;
            }
            driver.openPlaylist(PlaylistFile::read(fileName).value_or(QList<PlaylistFile::Entry>()),
                                told); // none: fails
        },
        std::move(then),
        [fileName, reason](GstMediaPlayer &player, bool ok) {
            if (ok)
                emit player.opened(player.currentEntry());
            else
                emit player.openFailed(fileName, reason->isEmpty()
                                                     ? QStringLiteral("it could not be opened")
                                                     : *reason);
        });
}

void GstMediaPlayer::play(Outcome then) {
    d->command([](PipelineDriver &driver, CommandQueue::Done done) { done(driver.play()); },
               std::move(then));
}

void GstMediaPlayer::pause(Outcome then) {
    d->command([](PipelineDriver &driver, CommandQueue::Done done) { done(driver.pause()); },
               std::move(then));
}

void GstMediaPlayer::stop(Outcome then) {
    d->command(
        [](PipelineDriver &driver, CommandQueue::Done done) { driver.stop(std::move(done)); },
        std::move(then));
}

void GstMediaPlayer::setPosition(double seconds, Outcome then) {
    const bool valid = std::isfinite(seconds) && seconds >= 0;
    d->command(
        [seconds, valid](PipelineDriver &driver, CommandQueue::Done done) {
            if (!valid) {
                done(false);
                return;
            }
            driver.seek(seconds, std::move(done));
        },
        std::move(then),
        [seconds](GstMediaPlayer &player, bool ok) {
            if (ok)
                emit player.positionJumped(player.position().value_or(seconds));
        });
}

void GstMediaPlayer::next(Outcome then) {
    d->command(
        [](PipelineDriver &driver, CommandQueue::Done done) { driver.stepTo(1, std::move(done)); },
        std::move(then));
}

void GstMediaPlayer::previous(Outcome then) {
    d->command(
        [](PipelineDriver &driver, CommandQueue::Done done) { driver.stepTo(-1, std::move(done)); },
        std::move(then));
}

bool GstMediaPlayer::setPlayCount(qint32 count) {
    if (count < 1)
        return false;
    d->playCount = count;
    if (PipelineDriver *driver = d->driver.load())
        driver->sequence().setPlayCount(count);
    return true;
}

bool GstMediaPlayer::setVolume(qint32 volume) {
    // Hundredths of a decibel; playbin's volume is a linear factor up to 10.
    d->gain = std::min(10.0, std::pow(10.0, double(volume) / 2000.0));
    if (PipelineDriver *driver = d->driver.load())
        d->thread->post([driver, gain = d->gain] { driver->setGain(gain); });
    return true;
}

std::optional<double> GstMediaPlayer::position() {
    const HeldView view = d->view();
    gint64 position = 0;
    if (view.state == PlayState::NoFile || !view.settled || !view.clock)
        return std::nullopt;
    if (!gst_element_query_position(view.clock, GST_FORMAT_TIME, &position))
        return view.parkedAtEnd;
    double result = std::max(0.0, seconds(position));
    if (view.length)
        result = std::min(result, *view.length);
    return result;
}

std::optional<double> GstMediaPlayer::duration() {
    const HeldView view = d->view();
    if (view.state == PlayState::NoFile)
        return std::nullopt;
    return view.length;
}

std::optional<PlayState> GstMediaPlayer::playState() {
    return Impl::displayedState(d->view());
}

MediaPlayer::StreamTags GstMediaPlayer::streamTags() {
    const HeldView view = d->view();
    return {view.streamTitle, view.station};
}

bool GstMediaPlayer::canSeek() {
    const HeldView view = d->view();
    return view.state != PlayState::NoFile && view.seekable;
}

bool GstMediaPlayer::hasNext() {
    const HeldView view = d->view();
    return view.state != PlayState::NoFile && view.hasNext;
}

bool GstMediaPlayer::hasPrevious() {
    const HeldView view = d->view();
    return view.state != PlayState::NoFile && view.hasPrevious;
}

QString GstMediaPlayer::currentEntry() {
    const HeldView view = d->view();
    return view.state == PlayState::NoFile ? QString() : view.entry;
}

// Not a command: the bin takes its settings from any thread, and a change
// is heard at once even while a command (an open) waits.
void GstMediaPlayer::setAudioFilters(const AudioFilterSettings &settings) {
    d->filters->apply(settings);
}

void GstMediaPlayer::setTuningFilters(bool tuning) {
    d->filters->setTuning(tuning);
}

// A command, in order with Next and Previous, so that a step asked for after
// it follows the new order; it tells whether there is a next and previous.
void GstMediaPlayer::setPlayOrder(bool shuffle, bool repeat) {
    d->shuffle = shuffle;
    d->repeat = repeat;
    d->command(
        [shuffle, repeat](PipelineDriver &driver, CommandQueue::Done done) {
            driver.setOrder(shuffle, repeat);
            done(true);
        },
        {});
}
