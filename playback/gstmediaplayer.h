#pragma once

#include "mediaplayer.h"

#include <functional>
#include <memory>

struct _GstElement; // GstElement, without GStreamer's headers

// Playback on GStreamer's playbin, with .m3u playlists expanded here and the
// exact length of MPEG audio taken from a full frame scan. Construction is
// cheap: GStreamer starts on the first file set.
class GstMediaPlayer : public MediaPlayer {
public:
    // Makes the pipeline's audio sink (a new, floating element). The default
    // plays to the desktop's audio device, or to a clocked null output when
    // there is none; tests pass e.g. an appsink to look at the output.
    using SinkFactory = std::function<_GstElement *()>;

    GstMediaPlayer();
    explicit GstMediaPlayer(SinkFactory sinkFactory);
    ~GstMediaPlayer() override;
    GstMediaPlayer(const GstMediaPlayer &) = delete;
    GstMediaPlayer &operator=(const GstMediaPlayer &) = delete;

    bool setFileName(const QString &fileName) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    std::optional<double> position() override;
    bool setPosition(double seconds) override;
    std::optional<double> duration() override;
    bool setPlayCount(qint32 count) override;
    bool setVolume(qint32 volume) override;
    std::optional<qint32> playState() override;
    bool canSeek() override;
    bool hasNext() override;
    bool hasPrevious() override;
    bool next() override;
    bool previous() override;
    QString currentEntry() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
