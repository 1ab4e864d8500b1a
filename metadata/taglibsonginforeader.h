#pragma once

#include "songinforeader.h"

// Reads ID3v2 (2.2, 2.3, 2.4) and APE tags of MPEG audio, Vorbis comments of
// FLAC, Ogg Vorbis and Opus files and the atoms of MPEG-4 files with TagLib.
// Only regular files are read, through a stream that bounds what any stated
// size can make it read; a file that fails is untagged, and says why on the
// "kovra.tags" logging category.
class TagLibSongInfoReader : public SongInfoReader {
public:
    SongInfo read(const QString &path) override;
};
