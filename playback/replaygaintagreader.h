#pragma once

#include "replaygain.h"

#include <QString>

// Reads a file's ReplayGain values with TagLib, from whichever tag its kind
// keeps them in: ID3v2 TXXX frames, APE items, Vorbis comments (FLAC, Ogg,
// Opus and its R128 gains), MP4 freeform atoms. Hostile values are left out
// (ReplayGain::parseGain). A file TagLib cannot read has no values.
namespace ReplayGainTagReader {
ReplayGainTags read(const QString &fileName);
}
