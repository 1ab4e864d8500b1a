#pragma once

#include <QByteArray>
#include <QString>

// Text files in the system's character set. Linux uses UTF-8; files from
// older systems are often Latin-1, which any byte sequence is valid as.
namespace LocalText {
// UTF-8 when the bytes are valid UTF-8, ISO-8859-1 otherwise.
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text); // UTF-8
} // namespace LocalText
