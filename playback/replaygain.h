#pragma once

#include <QString>
#include <array>
#include <optional>

// The loudness and tone settings the audio filter applies, and the sums
// behind the ReplayGain level of one file. Everything here is plain values:
// the filter bin and the window share them.
enum class ReplayGainMode { Off, Track, Album, AlbumInPlaylist };

struct AudioFilterSettings {
    static constexpr int Bands = 10;
    ReplayGainMode mode = ReplayGainMode::Off;
    double preAmpDb = 0;   // added to every tagged gain, -15 ... +15
    double fallbackDb = 0; // the gain of a file without ReplayGain tags
    bool equalizerOn = false;
    double equalizerPreAmpDb = 0;        // -12 ... +12
    std::array<double, Bands> bandsDb{}; // -12 ... +12, GStreamer's centres
    bool operator==(const AudioFilterSettings &other) const;
    bool operator!=(const AudioFilterSettings &other) const { return !(*this == other); }
};

// A file's ReplayGain values as its tags give them, each checked: a value
// that is not a finite number of a sane size is left out.
struct ReplayGainTags {
    std::optional<double> trackGain; // dB against the ReplayGain reference
    std::optional<double> trackPeak; // linear, 1.0 is full scale
    std::optional<double> albumGain;
    std::optional<double> albumPeak;
    bool empty() const { return !trackGain && !albumGain; }
};

namespace ReplayGain {

constexpr double MinPreAmpDb = -15, MaxPreAmpDb = 15;
constexpr double MinEqualizerDb = -12, MaxEqualizerDb = 12;
// What a tag may ask for; beyond it the value is clamped.
constexpr double MinTagGainDb = -24, MaxTagGainDb = 24;
// What the filter ever applies, whatever the sum.
// (rgvolume's volume element goes up to +20 dB.)
constexpr double MinGainDb = -40, MaxGainDb = 20;

// "-6.00 dB", "+3.5", "2.1 db": the number at the start, its unit optional.
std::optional<double> parseGain(const QString &text);
// A linear peak: finite and above 0 (0 or less says nothing).
std::optional<double> parsePeak(const QString &text);
// Opus's R128_*_GAIN: a Q7.8 integer against -23 LUFS, given against the
// ReplayGain reference of -18 LUFS (5 dB louder).
std::optional<double> parseR128(const QString &text);

// The gain for one file: Off gives 0; the album gain where asked for and
// present, else the track gain (and the other way round), plus the pre-amp;
// the fallback for an untagged file. A peak tag keeps the result from
// pushing the peak past full scale.
double gainDb(ReplayGainMode mode, bool inPlaylist, const ReplayGainTags &tags, double preAmpDb,
              double fallbackDb);

} // namespace ReplayGain
