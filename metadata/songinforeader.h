#pragma once

#include "songinfo.h"

#include <QString>

// Reads a song file's rich tags. Window code holds one of these, so that its
// tests can hand it a fake.
class SongInfoReader {
public:
    virtual ~SongInfoReader();
    // What the file at `path` says; an untagged SongInfo when the file cannot
    // be read or has no tag.
    virtual SongInfo read(const QString &path) = 0;
};
