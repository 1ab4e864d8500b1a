#pragma once

#include "replaygain.h"

class QSettings;

namespace kovra {

// What the user chose for loudness, tone and order, as it is remembered:
// all off by default, and so without effect until turned on.
struct SoundChoice {
    AudioFilterSettings filters;
    bool shuffle = false;
    bool repeatPlaylist = false;

    bool operator==(const SoundChoice &other) const {
        return filters == other.filters && shuffle == other.shuffle &&
               repeatPlaylist == other.repeatPlaylist;
    }
    bool operator!=(const SoundChoice &other) const { return !(*this == other); }

    // In the settings' group "sound"; a value that is missing, of the wrong
    // kind or out of range keeps its default, whatever the others say.
    void writeTo(QSettings &settings) const;
    static SoundChoice readFrom(const QSettings &settings);
};

} // namespace kovra
