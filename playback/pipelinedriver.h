#pragma once

#include "playbinpipeline.h"
#include "playsequence.h"

#include <QString>
#include <QStringList>
#include <atomic>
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
    // Exact seconds of an MPEG audio file, or no value (runs on a worker).
    using LengthScan = std::function<std::optional<double>(const QString &fileName)>;
    // False for a file that must not reach the decoders.
    using Admission = std::function<bool(const QString &fileName)>;
    struct Options {
        SinkFactory sinkFactory;
        LengthScan lengthScan;
        Admission admits;
        SinkFactory filterFactory; // playbin's audio-filter
    };
    // The outcome of an open or a stop, on the playback thread.
    using Done = std::function<void(bool)>;

    // What the window's getters read.
    struct View {
        qint32 state = 6; // a MediaPlayer::PlayState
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
    };

    PipelineDriver(PlaybackThread &thread, Options options);
    ~PipelineDriver();
    PipelineDriver(const PipelineDriver &) = delete;
    PipelineDriver &operator=(const PipelineDriver &) = delete;

    PlaySequence &sequence() { return m_sequence; }
    View view() const;

    void open(const QStringList &entries, Done done);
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

private:
    struct Opening {
        PlaySequence::Slot slot;
        bool prerolled = false;
        bool scanned = true;
        GSource *timeout = nullptr;
        Done then;
    };

    bool admitted(const QString &fileName) const;
    void scanAhead(int index);
    void startQueued();
    void dropTimeout();
    void openTimedOut();
    void beginOpen(PlaySequence::Slot slot, Done then);
    void finishOpenWhenReady();
    void failOpen(bool stuck);
    void cancelOpen();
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
    void logError(GstMessage *message, PlaySequence::Slot slot);

    static gboolean onBus(GstBus *bus, GstMessage *message, gpointer data);
    static void onAboutToFinish(GstElement *playbin, gpointer data);

    PlaybackThread &m_thread;
    std::unique_ptr<PlaybackThread> m_scanner; // made on the first scan
    Options m_options;
    PlaySequence m_sequence;
    PlaybinPipeline m_pipeline;
    std::vector<std::optional<double>> m_lengths; // per entry, once known
    std::optional<Opening> m_opening;
    // Of the latest open: late scan results are dropped. Read by the
    // streaming thread too.
    std::atomic<unsigned> m_serial{0};
    // The current entry has opened and sits in the pipeline; false while an
    // entry opens and whenever there is no pipeline.
    // Both read by the streaming thread too.
    std::atomic<bool> m_ready{false};
    bool m_seekable = false; // of the current entry, asked once it opened
    std::atomic<qint32> m_state{6};
    bool m_buffering = false;
    std::optional<double> m_parkedAtEnd; // as in View
    // An entry handed over ahead that failed; the run goes on after it once
    // the current entry has ended.
    std::optional<PlaySequence::Slot> m_failedAhead;
    std::optional<gint64> m_lastWatched;                // the position watchPlayOut saw last
    bool m_watching = false;                            // a watchPlayOut is under way
    int m_stillTicks = 0;                               // its ticks in a row without a move
    std::optional<PlaySequence::Slot> m_watchedWaiting; // the entry handed over it saw
    double m_gain = 1.0;
    // Monotonic times of the last repeat asked for and of the last entry
    // set playing, for the floor on how often either may come.
    std::atomic<gint64> m_lastRepeat{0};
    gint64 m_lastStart = 0;

    // Jobs posted to the playback thread run only while this lives.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);

    mutable std::mutex m_viewMutex;
    View m_view;
};
