#pragma once

#include "audiofilterbin.h"
#include "mediaplayer.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct _GstElement; // GstElement, without GStreamer's headers

// Playback on GStreamer's playbin, with .m3u playlists expanded here and the
// exact length of MPEG audio taken from a full frame scan. The commands are
// carried out on a thread of its own, in order, and the pipeline is driven
// there by its bus; outcomes and changes come back to the thread that made
// the player as queued calls. The getters only read what the pipeline last
// published. Construction is cheap: GStreamer starts with the first command,
// on the playback thread; destruction hands the pipeline to a worker and
// returns at once.
class GstMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // Makes the pipeline's audio sink (a new, floating element). The default
    // plays to the desktop's audio device, or to a clocked null output when
    // there is none; tests pass e.g. an appsink to look at the output.
    using SinkFactory = std::function<_GstElement *()>;
    // The functions are called on the player's own threads, and no longer
    // once the player is destroyed, apart from a call under way then (a
    // scan is told to give up).
    struct Options {
        SinkFactory sinkFactory;
        // Exact seconds of an MPEG audio file, giving up once `cancelled`
        // turns true; MpegLength::scan by default.
        std::function<std::optional<double>(const QString &, const std::atomic<bool> &cancelled)>
            lengthScan;
        // False for a file that must not reach the decoders; by default MIDI
        // files that GStreamer's parser cannot get through are kept out.
        std::function<bool(const QString &)> admits;
        // Whether a playlist entry is there; a regular file by default.
        std::function<bool(const QString &)> present;
        // A file's ReplayGain tags; ReplayGainTagReader::read by default.
        AudioFilterBin::TagReader gainTags;
    };

    GstMediaPlayer();
    explicit GstMediaPlayer(SinkFactory sinkFactory);
    explicit GstMediaPlayer(Options options); // unset members take the defaults
    ~GstMediaPlayer() override;
    GstMediaPlayer(const GstMediaPlayer &) = delete;
    GstMediaPlayer &operator=(const GstMediaPlayer &) = delete;

    void setFileName(const QString &fileName, Outcome then = {}) override;
    void play(Outcome then = {}) override;
    void pause(Outcome then = {}) override;
    void stop(Outcome then = {}) override;
    void setPosition(double seconds, Outcome then = {}) override;
    void next(Outcome then = {}) override;
    void previous(Outcome then = {}) override;
    bool setPlayCount(qint32 count) override;
    bool setVolume(qint32 volume) override;

    std::optional<double> position() override;
    std::optional<double> duration() override;
    std::optional<PlayState> playState() override;
    bool canSeek() override;
    bool hasNext() override;
    bool hasPrevious() override;
    QString currentEntry() override;
    StreamTags streamTags() override;
    void setAudioFilters(const AudioFilterSettings &settings) override;
    void setTuningFilters(bool tuning) override;
    void setPlayOrder(bool shuffle, bool repeat) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
