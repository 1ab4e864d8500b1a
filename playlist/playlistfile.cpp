/*
 * Reads M3U, PLS and XSPF playlists into entries of a location and a title. read() picks the
 * format from the file name, loads the bytes up to M3uPlaylist's size limit and hands them to
 * parse() with the playlist's folder as base; parse() can also be given a remote base. Each format
 * has its own parser, but all of them pass their locations through resolve(), which yields an
 * absolute file name or an http(s) address, or nothing, in which case the entry is dropped.
 */
#include "playlistfile.h"

#include "localtext.h"
#include "m3uplaylist.h"
#include "regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>

namespace {

// An entry as the playlist writes it, made absolute: a file name or a stream.
std::optional<QString> resolve(QString text, const QUrl &base) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // At least two characters must stand before the colon, so the drive letter in "C:\Music\a.mp3"
    // is not taken for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const bool local = base.isLocalFile();
    QUrl url;
    if (scheme.match(text).hasMatch() && !(local && QDir::isAbsolutePath(text))) {
        url = QUrl(text);
    } else if (local) {
        // A path in the playlist's folder, with either separator.
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // With the base /music/lists, "..\rock\a.mp3" becomes /music/rock/a.mp3. An absolute path
        // stays where it points.
        return QDir::cleanPath(QDir(base.toLocalFile()).absoluteFilePath(text));
    } else {
        // A relative entry replaces the last segment of a remote base: "b.mp3" in a playlist at
        // /lists/a.pls becomes /lists/b.mp3 on the same host.
        url = base.resolved(QUrl(text));
    }
    if (url.isLocalFile())
        return QDir::cleanPath(url.toLocalFile());
    // QUrl lowercases the scheme, so "HTTP:" passes too. Other schemes end in no value.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return url.toString(QUrl::FullyEncoded);
    return std::nullopt;
}

// A byte order mark left in place would hide the "#" of a first comment line or become part of the
// first file name, as trimmed() does not remove it.
QString decoded(const QByteArray &bytes) {
    QString text = LocalText::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList linesOf(const QByteArray &bytes) {
    // One pattern covers LF, CR LF and CR alone. Lines of nothing but spaces survive the split, so
    // callers still have to trim.
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]+"));
    return decoded(bytes).split(lineBreak, Qt::SkipEmptyParts);
}

QList<PlaylistFile::Entry> parseM3u(const QByteArray &bytes, const QUrl &base) {
    QList<PlaylistFile::Entry> entries;
    QString title;
    for (QString line : linesOf(bytes)) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("#EXTINF:"))) {
            const int comma = line.indexOf(QLatin1Char(','));
            // "#EXTINF:215,Artist - Song" gives "Artist - Song". Only the first comma splits, so a
            // title may contain more; without a comma the title is emptied.
            title = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const std::optional<QString> location = resolve(line, base))
            entries << PlaylistFile::Entry{*location, title};
        // A title belongs to the next location only. It is cleared even when that location was
        // dropped, or it would slip to the entry after it.
        title.clear();
    }
    return entries;
}

// "FileN=", "TitleN=" in any order; entries in the order of their numbers.
QList<PlaylistFile::Entry> parsePls(const QByteArray &bytes, const QUrl &base) {
    static const QRegularExpression key(QStringLiteral("^(File|Title)(\\d+)\\s*=(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The map sorts by number, so File10 comes after File2 wherever the lines stand. If a key is
    // repeated, the last one wins.
    std::map<int, PlaylistFile::Entry> numbered;
    for (const QString &line : linesOf(bytes)) {
        const QRegularExpressionMatch match = key.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        PlaylistFile::Entry &entry = numbered[match.captured(2).toInt()];
        if (match.captured(1).compare(QLatin1String("File"), Qt::CaseInsensitive) == 0)
            entry.location = match.captured(3).trimmed();
        else
            entry.title = match.captured(3).trimmed();
    }
    QList<PlaylistFile::Entry> entries;
    // A TitleN without its FileN has an empty location, which resolve() turns down.
    for (auto &[number, entry] : numbered)
        if (const std::optional<QString> location = resolve(entry.location, base))
            entries << PlaylistFile::Entry{*location, entry.title};
    return entries;
}

// Each <track>'s first <location> and its <title>; XSPF's locations are
// URIs, relative ones against the playlist.
QList<PlaylistFile::Entry> parseXspf(const QByteArray &bytes, const QUrl &base) {
    QXmlStreamReader xml(bytes);
    QList<PlaylistFile::Entry> entries;
    // Holds a value only between a track's start and end tags, so the playlist's own title and
    // location are ignored.
    std::optional<PlaylistFile::Entry> track;
    // QUrl replaces whatever follows the last slash. Against /music/lists, "a.mp3" would become
    // /music/a.mp3; the added slash makes it /music/lists/a.mp3.
    const QUrl folder = base.isLocalFile() ? QUrl::fromLocalFile(base.toLocalFile() + '/') : base;
    // atEnd() is also true after an XML error, so a damaged playlist still yields the tracks
    // completed before the damage.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("track")) {
                track = PlaylistFile::Entry();
            } else if (track && xml.name() == QLatin1String("location") &&
                       track->location.isEmpty()) {
                const QUrl url = folder.resolved(QUrl(xml.readElementText().trimmed()));
                track->location =
                    url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
            } else if (track && xml.name() == QLatin1String("title")) {
                track->title = xml.readElementText().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("track") &&
                   track) {
            // A track that had no location element fails here and adds nothing.
            if (const std::optional<QString> location = resolve(track->location, base))
                entries << PlaylistFile::Entry{*location, track->title};
            track.reset();
        }
    }
    return entries;
}

} // namespace

std::optional<PlaylistFile::Format> PlaylistFile::formatOfName(const QString &name) {
    QString path = name;
    if (name.contains(QLatin1String("://")))
        path = QUrl(name).path();
    if (M3uPlaylist::isPlaylistName(path))
        return Format::M3u;
    if (path.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive))
        return Format::Pls;
    if (path.endsWith(QLatin1String(".xspf"), Qt::CaseInsensitive))
        return Format::Xspf;
    return std::nullopt;
}

QList<PlaylistFile::Entry> PlaylistFile::parse(const QByteArray &bytes, Format format,
                                               const QUrl &base) {
    switch (format) {
    case Format::Pls:
        return parsePls(bytes, base);
    case Format::Xspf:
        return parseXspf(bytes, base);
    case Format::M3u:
        // Leaves the switch for the return below, so the function returns a value on every path.
        break;
    }
    return parseM3u(bytes, base);
}

std::optional<QList<PlaylistFile::Entry>> PlaylistFile::read(const QString &fileName) {
    const std::optional<Format> format = formatOfName(fileName);
    // The name is judged first, so a file with another extension is never opened.
    if (!format)
        return std::nullopt;
    const std::optional<QByteArray> bytes = RegularFile::read(fileName, M3uPlaylist::kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes, *format, QUrl::fromLocalFile(QFileInfo(fileName).absolutePath()));
}
