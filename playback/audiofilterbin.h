#pragma once

#include "replaygain.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct _GstElement; // GstElement, without GStreamer's headers

// The chain playbin runs every decoded stream through before its volume:
// ReplayGain (rgvolume, then rglimiter) and a ten-band equalizer with a
// pre-amp. It is always linked, so turning a part on or off is a change of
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

    // A new, floating bin set to the settings of the moment; the latest one
    // made follows later changes. Null when a plugin is missing.
    _GstElement *create();
    // From any thread; heard from the next buffer on.
    void apply(const AudioFilterSettings &settings);
    AudioFilterSettings settings() const;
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
