#pragma once

#include "id3tag.h"

#include <QString>

// Writes ID3v1 tags into files. A file is never left damaged: a new tag is
// appended whole or not at all, an existing tag is replaced whole or put
// back, and the data is on disk before success is reported.
namespace Id3Module {
// A comment of at most this many characters leaves room for a track number.
constexpr int CommentWidthBeforeTrack = 28;

// What of an existing tag a write leaves as it was.
struct Keep {
    bool genre = false; // the genre byte
    // An ID3v1.1 track number: the comment's last two bytes, a zero and a
    // number other than zero. Kept only where the old tag holds one.
    bool track = false;
};

// Stores the body in the file's tag: over the last 125 bytes when the file
// ends in a tag, else appended as "TAG" + body. `keep` names what an
// existing tag keeps of its own; a new tag takes the whole body.
// Returns false with the reason in `error` when the file cannot be opened,
// read or written; the file is then as it was.
bool WriteId3Tag(const QString &fileName, const Id3TagBody &body, QString *error = nullptr,
                 Keep keep = {});

// The texts of the tag window saved into the file: each cut to its field
// and padded with spaces. A file that already has a tag keeps its genre,
// and its track number while the comment fits in the 28 characters before
// it; a new tag gets genre 1. `replaced`, when given, tells whether a
// character kept in a field has no ID3v1 byte and went in as "?".
bool SaveTags(const QString &fileName, const QString &title, const QString &artist,
              const QString &album, const QString &year, const QString &comment,
              QString *error = nullptr, bool *replaced = nullptr);
} // namespace Id3Module
