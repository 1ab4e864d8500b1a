#pragma once

#include "faileddecoders.h"
#include "lengthcache.h"
#include "playbinpipeline.h"
#include "playlistfile.h"
#include "playsequence.h"
#include "playstate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <gst/gst.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class PlaybackThread;

// Drives one playbin through the entries of a play sequence. Everything
// here runs on the playback thread, taking the bus's messages as they come:
// an entry is opened by setting it going and finishing the open when its
// preroll (and, for MPEG audio, the length scan on a second thread) is done,
// so that nothing waits for a decoder. Only view() may be called from
// other threads.
class PipelineDriver {
public:
    // Makes the pipeline's audio sink (a new, floating element).
    using SinkFactory = std::function<GstElement *()>;
    // Exact seconds of an MPEG audio file, or no value (runs on a worker);
    // it gives up soon after `cancelled` turns true.
    using LengthScan = LengthCache::Scan;
    // Whether a playlist entry is there to be played (a file check).
    using Presence = std::function<bool(const QString &fileName)>;
    // False for a file that must not reach the decoders.
    using Admission = std::function<bool(const QString &fileName)>;
    struct Options {
        SinkFactory sinkFactory;
        LengthScan lengthScan;
        Admission admits;
        Presence present; // a regular file by default
        // Called on the playback thread after every change of view().
        std::function<void()> published;
        // A stream that broke while it played and could not be reached
        // again: its address and why (on the playback thread).
        std::function<void(const QString &address, const QString &reason)> lost;
        SinkFactory filterFactory;      // in front of the sink
        SinkFactory streamWatchFactory; // playbin's audio-filter
    };
    // The outcome of an open or a stop, on the playback thread.
    using Done = std::function<void(bool)>;

    // What the window's getters read.
    struct View {
        PlayState state = PlayState::NoFile;
        bool buffering = false;
        bool settled = false; // false while the next entry opens
        std::optional<double> length;
        // After a seek to the very end: qtdemux then ends the stream without
        // a segment, so no element knows a position until the next seek.
        std::optional<double> parkedAtEnd;
        GstElement *clock = nullptr; // for positions, with a reference of its own
        bool seekable = false;       // the current entry can seek
        QString entry;               // the current entry, once it has opened
        bool hasNext = false;        // an entry to step to after it ...
        bool hasPrevious = false;    // ... and before it
        bool stream = false;         // the current entry is an internet stream
        QString streamTitle;         // what the stream last sent as its title
        QString station;             // and as its name
    };

    PipelineDriver(PlaybackThread &thread, Options options);
    ~PipelineDriver();
    PipelineDriver(const PipelineDriver &) = delete;
    PipelineDriver &operator=(const PipelineDriver &) = delete;

    PlaySequence &sequence() { return m_sequence; }
    View view() const;

    void open(const QStringList &entries, Done done);
    // A playlist's entries, with the titles it gives them: a stream's title
    // stands for its station's name until the station sends one.
    void openPlaylist(const QList<PlaylistFile::Entry> &entries, Done done);
    // Fetches the playlist at a station's address (on a worker, bounded in
    // size and time), then opens its entries.
    void openPlaylistAt(const QString &address, Done done);
    bool play();
    bool pause();
    void stop(Done done);
    // With an entry handed over ahead the pipeline is not seeked in place:
    // the current entry is opened again and seeked there, so `done` may
    // learn the outcome later.
    void seek(double seconds, Done done);
    // Opens the nearest entry after (direction 1) or before (-1) the current
    // one that opens, stopped at its start; false, with nothing changed,
    // when there is no such entry, and false with the current one opened
    // afresh, stopped, when every one of them fails.
    void stepTo(int direction, Done done);
    void setGain(double gain);
    // Shuffle and repeat-all from now on; tells the new next and previous.
    void setOrder(bool shuffle, bool repeat);
    // What went wrong with the last open that failed, for the log and the
    // window.
    QString lastError() const { return m_lastError; }

private:
    struct Opening {
        PlaySequence::Slot slot;
        bool prerolled = false;
        bool scanned = true;
        GSource *timeout = nullptr;
        Done then;
    };

    bool admitted(const QString &fileName) const;
    bool present(const QString &fileName) const;
    void scanAhead(int index);
    void startScan(int index, std::function<void(std::optional<double>)> then);
    void nextGeneration();
    void startQueued();
    void dropTimeout();
    void openTimedOut();
    void beginOpen(PlaySequence::Slot slot, Done then);
    void finishOpenWhenReady();
    void failOpen(bool stuck);
    void cancelOpen();
    void explainFailure(const QString &address, Done then);
    void step(std::optional<PlaySequence::Slot> next, int tries);
    void goOnAfter(PlaySequence::Slot from);
    void rewind(Done done);
    void rewindFrom(int index, Done done);
    void close();
    bool seekTo(double position);
    bool seekInPlace(double position);
    void watchPlayOut(unsigned serial);
    std::optional<double> entryLength(int index);
    std::optional<PlaySequence::Slot> neighbour(PlaySequence::Slot from, int direction) const;
    void stepFrom(PlaySequence::Slot from, int direction, PlaySequence::Slot back, Done done);
    void publish();
    void later(std::function<void()> job, guint delayMs = 0);
    void onMessage(GstMessage *message);
    bool streamIsCurrent() const;
    void takeStreamTags(GstMessage *message);
    void followBuffering(int percent);
    bool reconnect(const QString &reason);
    void reopenStream();
    void logError(GstMessage *message, PlaySequence::Slot slot);

    static gboolean onBus(GstBus *bus, GstMessage *message, gpointer data);
    static void onAboutToFinish(GstElement *playbin, gpointer data);
    void handOver(GstElement *playbin);

    // What the about-to-finish handler reaches the driver through: the
    // driver waits, as it goes, for a handler still running, and a later
    // one finds it gone. Held by each pipeline's handler too.
    struct HandOverGate {
        std::mutex mutex;
        std::condition_variable idle;
        PipelineDriver *driver = nullptr;
        int running = 0;
    };
    std::shared_ptr<HandOverGate> m_gate = std::make_shared<HandOverGate>();

    PlaybackThread &m_thread;
    Options m_options;
    PlaySequence m_sequence;
    PlaybinPipeline m_pipeline;
    LengthCache m_lengths; // per entry, once known
    std::optional<Opening> m_opening;
    // The generation: every open and every close moves it on, and a job
    // posted under an older one (a scan's result, a timer) does nothing.
    // Read by the streaming thread too.
    std::atomic<unsigned> m_serial{0};
    // The current entry has opened and sits in the pipeline; false while an
    // entry opens and whenever there is no pipeline.
    // Both read by the streaming thread too.
    std::atomic<bool> m_ready{false};
    bool m_seekable = false; // of the current entry, asked once it opened
    std::atomic<PlayState> m_state{PlayState::NoFile};
    QString m_lastError;
    bool m_buffering = false;
    // Of the stream played: its tags, how often it was reached again since
    // it last played steadily, and since when it plays (monotonic, 0: not).
    QString m_streamTitle;
    QString m_station;
    QHash<QString, QString> m_entryTitles; // what the open playlist calls its entries
    int m_retries = 0;
    gint64 m_streamSince = 0;
    bool m_reconnecting = false;         // waiting to reach it again
    gint64 m_brokeAt = 0;                // when it broke, for the first try to reach it again
    std::optional<double> m_parkedAtEnd; // as in View
    // An entry handed over ahead that failed; the run goes on after it once
    // the current entry has ended.
    std::optional<PlaySequence::Slot> m_failedAhead;
    FailedDecoders m_failedDecoders;
    bool m_pipelineFailed = false;       // an error since the pipeline was last at NULL
    std::optional<gint64> m_lastWatched; // the position watchPlayOut saw last
    bool m_watching = false;             // a watchPlayOut is under way
    int m_stillTicks = 0;                // its ticks in a row without a move
    std::optional<PlaySequence::Slot> m_watchedWaiting; // the entry handed over it saw
    double m_gain = 1.0;
    // Monotonic times of the last repeat asked for and of the last entry
    // set playing, for the floor on how often either may come.
    std::atomic<gint64> m_lastRepeat{0};
    gint64 m_lastStart = 0;

    // Finds why a stream's server cannot be reached; made on first use.
    std::unique_ptr<PlaybackThread> m_prober;

    // Jobs posted to the playback thread run only while this lives.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);

    // hasNext/hasPrevious of the current entry, found by file checks off
    // the view's lock and kept until the entry or the generation changes.
    struct Neighbours {
        int index = -1;
        int pass = 0;
        unsigned serial = 0;
        bool next = false;
        bool previous = false;
    };
    std::optional<Neighbours> m_neighbours;

    mutable std::mutex m_viewMutex;
    View m_view;
};
