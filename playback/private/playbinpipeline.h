#pragma once

#include "pipelinestopper.h"

#include <QString>
#include <functional>
#include <gst/gst.h>
#include <optional>
#include <utility>

// One playbin set up as the player wants it (audio only, volume in the
// pipeline, decoders configured as they are added), its bus watched on a
// given main context, and taken down without trusting it to stop.
class PlaybinPipeline {
public:
    using SinkFactory = std::function<GstElement *()>;
    struct Handlers {
        GstBusFunc onMessage;
        void (*onAboutToFinish)(GstElement *playbin, gpointer data);
        gpointer data; // for onMessage
        // onAboutToFinish's data, made for each pipeline and released (by
        // `release`) once no streaming thread can be in the handler any more.
        std::function<gpointer()> handOverData;
        GClosureNotify release;
    };
    enum class Drop {
        Stop,    // to NULL, waited for a while
        Abandon, // to NULL on a thread never waited for: the pipeline is stuck
        Forget,  // a stopper's thread holds it already
    };

    // Posted on the bus (an application message of this name) when a new
    // stream's first segment reaches the sink: from then on the sink's
    // position is that stream's. The bus's STREAM_START comes earlier, while
    // the sink still speaks of the stream before.
    static constexpr const char *StreamHeard = "kovra-stream-heard";
    // Whether StreamHeard is posted: only with a sink of our own.
    bool postsStreamHeard() const { return m_sink; }

    PlaybinPipeline(SinkFactory sinkFactory, GMainContext *context, Handlers handlers);
    ~PlaybinPipeline(); // drops it with Drop::Stop
    PlaybinPipeline(const PlaybinPipeline &) = delete;
    PlaybinPipeline &operator=(const PlaybinPipeline &) = delete;

    // Make the filters linked in front of the sink and the element set as
    // playbin's audio-filter, ahead of playsink's queue (new, floating).
    void setFilterFactories(SinkFactory filters, SinkFactory streamWatch) {
        m_filterFactory = std::move(filters);
        m_streamWatchFactory = std::move(streamWatch);
    }

    bool exists() const { return m_playbin; }
    bool create(double gain); // true at once when it exists
    void drop(Drop how);
    // Takes it down to `state`; one that refuses or does not get there in
    // time is dropped (and made anew by the next create()). False then.
    bool settle(GstState state);

    GstElement *playbin() const { return m_playbin; }
    // Where positions are asked: the sink handed to playbin, since the
    // window asks every few tens of milliseconds and asking the sink spares
    // a walk through every bin of the pipeline.
    GstElement *clock() const { return m_sink ? m_sink : m_playbin; }
    void flushBus();
    // False after a preroll without any audio stream (a video or a picture).
    bool hasAudio();
    // Seconds of the open stream, when the pipeline knows them.
    std::optional<double> duration() const;
    // Whether the open stream can be sought in time.
    bool seekable() const;
    // Flushing, accurate, and waited for; `toTrueEnd` sets the end of the
    // segment to the stream's length (for auparse, which takes an open end
    // for an end at 0).
    bool seek(double seconds, bool toTrueEnd);
    void setVolume(double gain);

private:
    static void onElementSetup(GstElement *playbin, GstElement *element, gpointer data);
    static GstPadProbeReturn onSinkEvent(GstPad *pad, GstPadProbeInfo *info, gpointer data);
    GstElement *withFilters(GstElement *sink) const;

    SinkFactory m_sinkFactory;
    SinkFactory m_filterFactory;
    SinkFactory m_streamWatchFactory;
    GMainContext *m_context;
    Handlers m_handlers;
    GstElement *m_playbin = nullptr;
    GstElement *m_sink = nullptr;
    GstBus *m_bus = nullptr;
    GSource *m_watch = nullptr;
    PipelineStopper m_stopper; // one worker for all of this pipeline's stops
};
