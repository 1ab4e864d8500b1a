/*
 * Chooses between the open file and the playlist entry playing in it, and turns the chosen tags
 * into display text. followEntry() points the cache m_entry at the entry on the tag tick; song()
 * uses the cached tags only while their path equals the entry asked for, so tags of an earlier
 * entry are not shown for a new one. The text functions work from their arguments alone.
 */
#include "nowplaying.h"

#include "audiokinds.h"
#include "localname.h"
#include "m3uplaylist.h"

#include <cmath>

namespace kovra {

namespace {

NowPlaying::Song fromRich(const QString &file, const SongInfo &info, const QString &cover) {
    return {file, info.title, info.artist, info.album, info.track, cover};
}

} // namespace

NowPlaying::NowPlaying(SongInfoReader &reader) : m_entry(reader) {}

void NowPlaying::followEntry(const QString &entry, const QString &openFile) {
    // With no entry of its own to read, the cache is given an empty path, and song() names a
    // differing entry by its file alone.
    const bool own = !entry.isEmpty() && entry != openFile && AudioKinds::carriesRichTags(entry);
    m_entry.update(own ? entry : QString());
}

NowPlaying::Song NowPlaying::song(const OpenFile &open, const QString &entry) const {
    if (open.file.isEmpty())
        return {};
    // The player's entry is the song heard only within an open playlist.
    if (!entry.isEmpty() && entry != open.file && M3uPlaylist::isPlaylistName(open.file)) {
        // Read on the tick; until then the entry is named by its file name.
        if (m_entry.path() == entry)
            return fromRich(entry, m_entry.info(), m_entry.coverFile());
        return {entry, {}, {}, {}, 0, {}};
    }
    // Rich tags win over ID3v1; a rich result that is untagged falls through to it.
    if (open.rich && !open.rich->isUntagged())
        return fromRich(open.file, *open.rich, open.coverFile);
    if (open.id3v1) {
        Song song = *open.id3v1;
        song.file = open.file;
        song.coverFile = open.coverFile;
        return song;
    }
    return {open.file, {}, {}, {}, 0, open.coverFile};
}

QString NowPlaying::clock(double seconds) {
    // The range is checked before the cast, because casting NaN or a huge double to an integer is
    // undefined. Such times count as 0.
    const qint64 whole =
        std::isfinite(seconds) && seconds > 0 && seconds < 1e12 ? static_cast<qint64>(seconds) : 0;
    // 3725.9 s gives 3725, so h = 1, m = 2, s = 5: "1:02:05".
    const qint64 s = whole % 60, m = whole / 60 % 60, h = whole / 3600;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString NowPlaying::name(const Song &song) {
    if (song.file.isEmpty())
        return {};
    if (song.title.isEmpty())
        return LocalName::display(LocalName::fileName(song.file));
    if (song.artist.isEmpty())
        return song.title;
    return song.artist + QStringLiteral(" \u2013 ") + song.title;
}

QString NowPlaying::toolTip(const Song &song, std::optional<double> position,
                            std::optional<double> length) {
    if (song.file.isEmpty())
        return {};
    QStringList lines{name(song)};
    if (!song.album.isEmpty())
        lines << song.album;
    lines << clock(position.value_or(0)) + QStringLiteral(" / ") + clock(length.value_or(0));
    return lines.join(QLatin1Char('\n'));
}

QString NowPlaying::asRichText(const QString &lines) {
    if (lines.isEmpty())
        return {};
    // Escaping comes first; done after the next step it would turn the <br> into visible text.
    QString html = lines.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

} // namespace kovra
