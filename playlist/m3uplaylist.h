#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The entries of an M3U playlist (plain or extended) as absolute file names.
class M3uPlaylist {
public:
    // True for names the player treats as playlists (.m3u, .m3u8).
    static bool isPlaylistName(const QString &fileName);
    // No playlist is anywhere near this large; a larger file is refused
    // rather than read into memory.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;
    // Reads and parses the playlist file; no value if it cannot be read, is
    // no regular file (a pipe, a device, a folder) or is larger than
    // kMaxFileBytes.
    static std::optional<QStringList> read(const QString &fileName);
    // Parses playlist text: "#" lines and blank lines are skipped, "\" is a
    // folder separator in paths, file:// URLs are taken as local files,
    // http(s) streams are kept as they are, other URLs are dropped, and relative entries resolve
    // against `folder`.
    static QStringList parse(const QByteArray &bytes, const QString &folder);
};
