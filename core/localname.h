#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// File names as the file system holds them: bytes, most often UTF-8, yet
// any byte but NUL and "/" may be in one (old archives hold Latin-1 names).
// Qt turns bytes that are no UTF-8 into U+FFFD and so loses the name; here
// each such byte becomes one of U+DC80..U+DCFF, a lone surrogate no real
// text holds, and goes back to the same byte on the way out. Every name
// read from outside (the command line, a URI, a drop, a playlist) comes in
// through decode() or fromUri(), and every system call takes encode().
namespace LocalName {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &name);

// "file:///a%20b/caf%E9.wav": each byte of the name outside the unreserved
// characters and "/" percent-encoded.
QString fileUri(const QString &path);
// The local path of a file: URI with no host or "localhost", its
// percent-encoded bytes taken as bytes; no value for any other URI.
std::optional<QString> fromUri(const QString &uri);
// A name as people read it: the bytes that are no UTF-8 shown as U+FFFD.
QString display(const QString &name);
// The last part of a path.
QString fileName(const QString &path);
// stat(2) says it is a regular file (a link counts as what it points to).
bool isFile(const QString &path);

} // namespace LocalName
