#pragma once

#include "nowplaying.h"
#include "songtag.h"

#include <QString>
#include <functional>
#include <memory>

class MessageBox;
class SongInfoCache;
class SongInfoReader;
struct SongInfo;

namespace kovra {

class CurrentSongTags;

// What the player window knows of the song it has open: the ID3v1 tag the
// tag tick and "ID3 Tags" fill, the rich tags and cover the tag tick reads
// once per file, and while a playlist plays, the entry's own tags.
class CurrentSong {
public:
    struct Sources {
        std::function<QString()> currentFile;  // the window's current file
        std::function<QString()> currentEntry; // the player's playlist entry, else empty
        std::function<void()> showTagWindow;   // the end of "ID3 Tags"
    };

    CurrentSong(Sources sources, SongInfoReader &reader, MessageBox &messages);
    ~CurrentSong();
    CurrentSong(const CurrentSong &) = delete;
    CurrentSong &operator=(const CurrentSong &) = delete;

    const SongTag &tag() const { return m_tag; }
    SongTag &tag() { return m_tag; }
    // Whether the last tag tick that got through found an ID3v1 tag.
    bool hasId3v1Tag() const;

    // The tag tick: the ID3v1 tag of the current file, its rich tags when
    // the file changed, and the playlist entry's.
    void tick();
    // "ID3 Tags": the tag read straight from the file, then the tag window.
    void showTags();

    // The current file's rich tags as the tick last read them, and its
    // cover's file; untagged and empty while the tick has not yet seen the
    // current file.
    const SongInfo &info() const;
    QString coverFile() const;
    // The song being heard: the open file, or the playlist entry playing,
    // each with its own tags only.
    NowPlaying::Song song() const;

private:
    CurrentSongTags &tags();

    Sources m_sources;
    MessageBox &m_messages;
    SongTag m_tag;
    std::unique_ptr<CurrentSongTags> m_tags;   // made on first use
    std::unique_ptr<SongInfoCache> m_songInfo; // the current file's rich tags
    std::unique_ptr<NowPlaying> m_nowPlaying;  // the playlist entry's, while one plays
};

} // namespace kovra
