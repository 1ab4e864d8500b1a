#pragma once

// Byte fixtures for the tag tests: files written by the tests themselves.

#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace TagFiles {
// A field of exactly `width` bytes: the text's Latin-1 bytes, then `pad`.
inline QByteArray field(const QByteArray &text, int width, char pad = ' ') {
    QByteArray out = text.left(width);
    out.append(width - out.size(), pad);
    return out;
}

// A 128-byte tag from raw field bytes (each padded with spaces to its width).
inline QByteArray tag(const QByteArray &title, const QByteArray &artist = "Artist",
                      const QByteArray &album = "Album", const QByteArray &year = "1999",
                      const QByteArray &comment = "Comment", quint8 genre = 17,
                      const QByteArray &header = "TAG") {
    return header + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
           field(comment, 30) + QByteArray(1, static_cast<char>(genre));
}

// Some bytes that are no tag, as the audio data before one.
inline QByteArray audio(int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return out;
}

using TestFiles::read;
using TestFiles::write;

// A regular file whose reported size (4096) is larger than what a read
// returns: the reader passes its check and then fails to read. Empty when
// the system has no such file.
inline QString shortReadingFile() {
    const QString candidate = QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled");
    QFileInfo info(candidate);
    return info.isFile() && info.size() >= 128 ? candidate : QString();
}
} // namespace TagFiles
