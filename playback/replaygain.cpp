/*
 * Turns the text of loudness tags into checked numbers and works out from them the gain in dB for
 * one file. The parsers match the whole text against a strict pattern and then check its range;
 * text that fails gives no value, which is kept apart from a gain of 0. The sum takes those
 * optional values with the user's mode and levels and is clamped last. No state is kept besides
 * the compiled patterns, so the order of calls does not matter.
 */
#include "replaygain.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

bool AudioFilterSettings::operator==(const AudioFilterSettings &other) const {
    return mode == other.mode && preAmpDb == other.preAmpDb && fallbackDb == other.fallbackDb &&
           equalizerOn == other.equalizerOn && equalizerPreAmpDb == other.equalizerPreAmpDb &&
           bandsDb == other.bandsDb;
}

namespace ReplayGain {

namespace {

// A number and nothing but an optional unit: "1e999", "nan", "12abc" fail.
std::optional<double> leadingNumber(const QString &text, const QString &unit) {
    // The second group takes any word, so "1e999" matches as 1 with the suffix "e999", and the
    // unit check turns it down.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))\\s*(\\w*)\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString suffix = match.captured(2);
    if (!suffix.isEmpty() && suffix.compare(unit, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    const double value =
        match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> saneGain(std::optional<double> gain) {
    // A gain this large is not a measurement: nothing to go by.
    if (!gain || std::fabs(*gain) > 100)
        return std::nullopt;
    // -30 becomes -24 here, while 150 was dropped above.
    return std::clamp(*gain, MinTagGainDb, MaxTagGainDb);
}

} // namespace

std::optional<double> parseGain(const QString &text) {
    return saneGain(leadingNumber(text, QStringLiteral("dB")));
}

std::optional<double> parsePeak(const QString &text) {
    // With an empty unit any suffix fails, so "0.98 dB" is no peak.
    const std::optional<double> peak = leadingNumber(text, QString());
    if (!peak || *peak <= 0 || *peak > 100)
        return std::nullopt;
    return peak;
}

std::optional<double> parseR128(const QString &text) {
    // Six digits at most keep toInt from overflowing; the 16-bit range is checked afterwards.
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d{1,6}\\s*$"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    const int q78 = text.trimmed().toInt();
    if (q78 < -32768 || q78 > 32767)
        return std::nullopt;
    // -2560 / 256 is -10, and 5 more gives -5 dB.
    return saneGain(q78 / 256.0 + 5.0);
}

double gainDb(ReplayGainMode mode, bool inPlaylist, const ReplayGainTags &tags, double preAmpDb,
              double fallbackDb) {
    if (mode == ReplayGainMode::Off)
        return 0;
    const bool album =
        mode == ReplayGainMode::Album || (mode == ReplayGainMode::AlbumInPlaylist && inPlaylist);
    std::optional<double> gain = album ? tags.albumGain : tags.trackGain;
    std::optional<double> peak = album ? tags.albumPeak : tags.trackPeak;
    // Gain and peak change over together, so that a peak never limits the gain of the other kind.
    if (!gain) {
        gain = album ? tags.trackGain : tags.albumGain;
        peak = album ? tags.trackPeak : tags.albumPeak;
    }
    double result = gain ? *gain + std::clamp(preAmpDb, MinPreAmpDb, MaxPreAmpDb)
                         : std::clamp(fallbackDb, MinPreAmpDb, MaxPreAmpDb);
    // A peak of 1.25 allows -1.94 dB at most, so +2 comes down to that. The logarithm needs a peak
    // above 0, as parsePeak ensures.
    if (gain && peak)
        result = std::min(result, -20.0 * std::log10(*peak));
    return std::clamp(result, MinGainDb, MaxGainDb);
}

} // namespace ReplayGain
