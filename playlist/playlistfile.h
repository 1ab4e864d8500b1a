#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The playlists the player opens as a whole: M3U (plain or extended), PLS
// and XSPF, from a file or from a station's address. Entries come out as
// absolute file names or as http(s) addresses, with the title the playlist
// gives them (empty where it gives none).
namespace PlaylistFile {

struct Entry {
    QString location;
    QString title;
    bool operator==(const Entry &other) const {
        return location == other.location && title == other.title;
    }
};

enum class Format { M3u, Pls, Xspf };

// By the name's suffix, in any case (.m3u, .m3u8, .pls, .xspf); an address's
// query does not count.
std::optional<Format> formatOfName(const QString &name);

// Reads `bytes` as that format. Relative entries resolve against `base`:
// the playlist file's own folder (a file URL) or its address; `file:` URLs
// and percent-encoding become plain names. Entries of any other scheme are
// left out.
QList<Entry> parse(const QByteArray &bytes, Format format, const QUrl &base);

// The playlist file's entries; no value when it cannot be read (or is
// larger than M3uPlaylist::kMaxFileBytes).
std::optional<QList<Entry>> read(const QString &fileName);

} // namespace PlaylistFile
