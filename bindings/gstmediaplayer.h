#pragma once

#include "mediaplayer.h"

#include <memory>

// Playback on GStreamer's playbin, with .m3u playlists expanded here and the
// exact length of MPEG audio taken from a full frame scan.
class GstMediaPlayer : public MediaPlayer {
public:
    GstMediaPlayer();
    ~GstMediaPlayer() override;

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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
