#pragma once

#include "songinfocache.h"

#include <QString>
#include <optional>

class SongInfoReader;

namespace kovra {

// The song being heard, as the desktop and the window's tooltip name it:
// the open file, or while a playlist plays, the entry in it. Its tags are
// that file's own (a playlist's own tag says nothing of its entries); a file
// without tags is named by its file name alone.
class NowPlaying {
public:
    struct Song {
        QString file; // empty while nothing is open
        QString title;
        QString artist;
        QString album;
        int track = 0;
        QString coverFile;
    };
    // What the tag tick found in the open file: its rich tags, and the
    // ID3v1 fields when it found such a tag in that very file.
    struct OpenFile {
        QString file;
        const SongInfo *rich = nullptr;
        QString coverFile;
        std::optional<Song> id3v1;
    };

    explicit NowPlaying(SongInfoReader &reader);

    // On the tag tick: reads the entry's tags when it changed (an entry
    // that is the open file itself is the open file's business).
    void followEntry(const QString &entry, const QString &openFile);

    Song song(const OpenFile &open, const QString &entry) const;

    // "Artist – Title", or the title, or the file name; empty with no song.
    static QString name(const Song &song);
    // The name, the album on a line of its own when there is one, then
    // "m:ss / m:ss"; empty with no song.
    static QString toolTip(const Song &song, std::optional<double> position,
                           std::optional<double> length);
    // The lines as a tooltip shows them, the text taken literally (a title
    // such as "<b>" is no markup); empty for none.
    static QString asRichText(const QString &lines);
    // "m:ss", or "h:mm:ss" from an hour on.
    static QString clock(double seconds);

private:
    SongInfoCache m_entry;
};

} // namespace kovra
