#pragma once

#include <QString>

namespace kovra {

// The current song's ID3v1 tag as the player window holds it: filled by
// the tag tick and by "ID3 Tags", read by the caption. It starts with the
// texts the window's design gives it before any song was read.
struct SongTag {
    QString title = QStringLiteral("Text4");
    QString artist = QStringLiteral("Text3");
    QString album = QStringLiteral("Text1");
    QString year = QStringLiteral("Text2");
    QString comment = QStringLiteral("Text1");
    QString genreCode = QStringLiteral("Text1");
};

} // namespace kovra
