/*
 * Stores a sound choice as separate values under "sound/" and reads it back one value at a time.
 * Reading starts from a default choice and goes through text for each entry, so a damaged entry
 * does not disturb the others. Both directions share key and ModeNames, and the key names must
 * match between them.
 */
#include "soundchoice.h"

#include <QSettings>
#include <QStringList>
#include <cmath>

namespace kovra {

namespace {

// Indexed by the value of ReplayGainMode, so the order must follow that enum. These words are what
// gets stored; changing one makes a remembered mode unreadable.
const char *const ModeNames[] = {"off", "track", "album", "album-in-playlist"};

QString key(const char *name) {
    return QStringLiteral("sound/") + QLatin1String(name);
}

bool flag(const QSettings &settings, const char *name) {
    // Comparing text works for a stored boolean as well as for the word an INI file gives back.
    // Anything else, "1" included, counts as off.
    return settings.value(key(name)).toString() == QLatin1String("true");
}

// A whole number of decibels within the range, or the default.
double decibels(const QSettings &settings, const char *name, double min, double max) {
    bool ok = false;
    const double value = settings.value(key(name)).toString().toDouble(&ok);
    // NaN passes both range comparisons, so it needs the test of its own.
    if (!ok || !std::isfinite(value) || value < min || value > max)
        return 0;
    return std::round(value);
}

} // namespace

void SoundChoice::writeTo(QSettings &settings) const {
    settings.setValue(key("shuffle"), shuffle);
    settings.setValue(key("repeat-playlist"), repeatPlaylist);
    settings.setValue(key("replaygain"), QLatin1String(ModeNames[int(filters.mode)]));
    settings.setValue(key("replaygain-preamp"), filters.preAmpDb);
    settings.setValue(key("replaygain-fallback"), filters.fallbackDb);
    settings.setValue(key("equalizer"), filters.equalizerOn);
    settings.setValue(key("equalizer-preamp"), filters.equalizerPreAmpDb);
    QStringList bands;
    for (const double db : filters.bandsDb)
        bands << QString::number(db);
    settings.setValue(key("equalizer-bands"), bands.join(QLatin1Char(' ')));
}

SoundChoice SoundChoice::readFrom(const QSettings &settings) {
    SoundChoice choice;
    choice.shuffle = flag(settings, "shuffle");
    choice.repeatPlaylist = flag(settings, "repeat-playlist");
    const QString mode = settings.value(key("replaygain")).toString();
    for (int i = 0; i < 4; ++i)
        if (mode == QLatin1String(ModeNames[i]))
            choice.filters.mode = ReplayGainMode(i);
    choice.filters.preAmpDb =
        decibels(settings, "replaygain-preamp", ReplayGain::MinPreAmpDb, ReplayGain::MaxPreAmpDb);
    choice.filters.fallbackDb =
        decibels(settings, "replaygain-fallback", ReplayGain::MinPreAmpDb, ReplayGain::MaxPreAmpDb);
    choice.filters.equalizerOn = flag(settings, "equalizer");
    choice.filters.equalizerPreAmpDb = decibels(
        settings, "equalizer-preamp", ReplayGain::MinEqualizerDb, ReplayGain::MaxEqualizerDb);
    const QStringList bands = settings.value(key("equalizer-bands"))
                                  .toString()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A value's place in the list is its band, so with one missing the rest would land on the
    // wrong bands; a wrong count drops the whole list. A single bad value costs only its own band.
    if (bands.size() == AudioFilterSettings::Bands)
        for (int band = 0; band < AudioFilterSettings::Bands; ++band) {
            bool ok = false;
            const double db = bands[band].toDouble(&ok);
            if (ok && db >= ReplayGain::MinEqualizerDb && db <= ReplayGain::MaxEqualizerDb)
                choice.filters.bandsDb[size_t(band)] = std::round(db);
        }
    return choice;
}

} // namespace kovra
