#pragma once

#include "replaygain.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct _GstElement; // GstElement, without GStreamer's headers

// The chain every decoded stream runs through in front of the sink, after
// playsink's queue: ReplayGain (rgvolume, then rglimiter) and a ten-band
// equalizer with a pre-amp. It is always linked, so turning a part on or off is a change of
// properties, never of links: playback goes on and streams still follow one
// another without a gap. Off, each part lets the samples through untouched.
//
// rgvolume is never shown the streams' own ReplayGain tags (GStreamer maps
// only some formats); each stream's gain is worked out here from the file's
// tags as TagLib reads them, and set as rgvolume's fallback gain when the
// stream starts, so that a new level begins right at the boundary.
class AudioFilterBin {
public:
    using TagReader = std::function<ReplayGainTags(const QString &fileName)>;
    struct Preset {
        QString name;
        std::array<double, AudioFilterSettings::Bands> bandsDb{};
    };

    explicit AudioFilterBin(TagReader reader = {}); // by default ReplayGainTagReader::read
    ~AudioFilterBin();
    AudioFilterBin(const AudioFilterBin &) = delete;
    AudioFilterBin &operator=(const AudioFilterBin &) = delete;

    // A new, floating bin set to the settings of the moment, to be linked in
    // front of the sink; the latest one made follows later changes. Null
    // when a plugin is missing.
    _GstElement *create();
    // A floating element for playbin's audio-filter, ahead of playsink's
    // queue, that notes the file of each stream entering the queue (the
    // filters, after it, see a stream start when the next file may be
    // decoding already). For the latest bin made.
    _GstElement *createStreamWatch();
    // From any thread; heard from the next buffer on.
    void apply(const AudioFilterSettings &settings);
    AudioFilterSettings settings() const;
    // While the settings are being tuned (their window is open), a change
    // is heard sooner, for more wake-ups of the streaming threads.
    void setTuning(bool tuning);
    // Whether the open file is a playlist (for ReplayGainMode::AlbumInPlaylist).
    void setInPlaylist(bool inPlaylist);
    // The gain set for the stream playing now, in dB (0 with none).
    double currentGainDb() const;

    // The band centres in Hz, as the equalizer has them.
    static std::array<double, AudioFilterSettings::Bands> bandCentres();
    // "Flat", then the presets GStreamer ships for its 10-band equalizer.
    static QList<Preset> presets();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
