#pragma once

#include <QByteArray>
#include <QString>

// The last 128 bytes of a file, where an ID3v1 tag sits: the one read of
// them that the tag reader and the player's "ID3 Tags" share.
namespace Id3Tail {
enum class Result {
    Read,     // `bytes` holds the last 128 bytes
    TooShort, // the file has fewer; nothing was read
    Failed,   // it could not be opened or read; `error` says why
};
// One open that never waits (a pipe must not hold the window until someone
// writes to it), one fstat, one read, one close.
Result read(const QString &fileName, QByteArray *bytes, QString *error = nullptr);
} // namespace Id3Tail
