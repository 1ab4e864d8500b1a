#pragma once

#include <QByteArray>
#include <QString>

// Song covers as files the desktop can show by URL: each picture is written
// once into the user's cache folder ($XDG_CACHE_HOME/kovra, else
// ~/.cache/kovra), named by a hash of its bytes, so the same cover of a
// whole album is one file and a file already there is not written again.
namespace CoverStore {

QString folder();
// The cover's file, written when it is not there yet; empty when it cannot
// be written (the reason goes to the "kovra.tags" category).
QString store(const QByteArray &bytes, const QString &mimeType);

} // namespace CoverStore
