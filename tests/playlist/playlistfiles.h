#pragma once

// Files written by the playlist tests themselves.

#include "testfiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace PlaylistFiles {
using TestFiles::read;
using TestFiles::write;

// Some audio-like bytes and then an ID3v1 tag whose title field holds
// `title` padded to 30 bytes with `pad`.
inline QByteArray taggedSong(const QByteArray &title, char pad = ' ') {
    QByteArray out(600, '\x55');
    QByteArray field = title.left(30);
    field.append(30 - field.size(), pad);
    out += "TAG" + field + QByteArray(30, ' ') + QByteArray(30, ' ') + "1999" +
           QByteArray(30, ' ') + QByteArray(1, '\x11');
    return out;
}
} // namespace PlaylistFiles
