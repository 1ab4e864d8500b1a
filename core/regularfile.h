#pragma once

// Whole files read and written by name, for the files a user points Kovra
// at: playlists, skin files and skin pictures.
//
// A read takes only a regular file (a symbolic link counts as what it points
// to): a pipe would block the caller until someone writes to it, and a
// device such as /dev/zero never ends. The file is opened without blocking
// and checked again on the open descriptor, so a name that changes between
// the check and the open is still refused. What a read may take is capped.
//
// A write replaces the file only once the new contents are completely on
// disk; any failure leaves the old file as it was.
//
// Failures are returned, never thrown: an empty optional or false, with the
// reason for people in *error when the caller asks for it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace RegularFile {

// The whole file. No value when it cannot be opened or read, is no regular
// file, or holds more than maxBytes bytes ("it is larger than 64 MiB").
std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *error = nullptr);

// The file's first maxBytes bytes (all of a shorter file). No value when it
// cannot be opened or read, or is no regular file.
std::optional<QByteArray> readHead(const QString &path, qint64 maxBytes, QString *error = nullptr);

// Writes `bytes` to `path`, creating or replacing the file. The new file is
// written beside the old one and takes its place only when every byte has
// been written; there is no fallback to writing over the old file in place.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace RegularFile
