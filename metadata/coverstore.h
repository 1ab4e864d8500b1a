#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Song covers as files the desktop can show by URL: each picture is written
// once into the user's cache folder ($XDG_CACHE_HOME/kovra, else
// ~/.cache/kovra), named by a hash of its bytes, so the same cover of a
// whole album is one file. A file there is served only when it holds those
// very bytes; anything else under the name (other bytes, a link, no regular
// file) is replaced, never written through. The folder is kept to
// MaxFiles files and MaxBytes bytes, the least recently served going first.
namespace CoverStore {

constexpr int MaxFiles = 500;
constexpr qint64 MaxBytes = qint64(64) << 20;

QString folder();
// The cover's file, written when it is not there yet; empty when it cannot
// be written (the reason goes to the "kovra.tags" category).
QString store(const QByteArray &bytes, const QString &mimeType);
// The same in another folder (tests).
QString storeIn(const QString &folder, const QByteArray &bytes, const QString &mimeType);

} // namespace CoverStore
