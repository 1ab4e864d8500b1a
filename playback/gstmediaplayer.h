#pragma once

#include "audiofilterbin.h"
#include "mediaplayer.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct _GstElement; // GstElement, without GStreamer's headers

// Playback on GStreamer's playbin, with .m3u playlists expanded here and the
// exact length of MPEG audio taken from a full frame scan. The pipeline is
// driven on a thread of its own, by its bus: the getters only read what it
// last reported, and the step from one entry to the next (its preroll and
// length scan included) never runs inside a getter. Construction is cheap:
// GStreamer starts on the first file set.
class GstMediaPlayer : public MediaPlayer {
public:
    // Makes the pipeline's audio sink (a new, floating element). The default
    // plays to the desktop's audio device, or to a clocked null output when
    // there is none; tests pass e.g. an appsink to look at the output.
    using SinkFactory = std::function<_GstElement *()>;
    struct Options {
        SinkFactory sinkFactory;
        // Exact seconds of an MPEG audio file; MpegLength::scan by default.
        std::function<std::optional<double>(const QString &)> lengthScan;
        // False for a file that must not reach the decoders; by default MIDI
        // files that GStreamer's parser cannot get through are kept out.
        std::function<bool(const QString &)> admits;
        // A file's ReplayGain tags; ReplayGainTagReader::read by default.
        AudioFilterBin::TagReader gainTags;
    };

    GstMediaPlayer();
    explicit GstMediaPlayer(SinkFactory sinkFactory);
    explicit GstMediaPlayer(Options options); // unset members take the defaults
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
    void setAudioFilters(const AudioFilterSettings &settings) override;
    void setPlayOrder(bool shuffle, bool repeat) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
