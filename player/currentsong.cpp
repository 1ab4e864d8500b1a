#include "currentsong.h"

#include "audiokinds.h"
#include "currentsongtags.h"
#include "songinfocache.h"
#include "streamaddress.h"

namespace kovra {

CurrentSong::CurrentSong(Sources sources, SongInfoReader &reader, MessageBox &messages)
    : m_sources(std::move(sources)), m_messages(messages),
      m_songInfo(std::make_unique<SongInfoCache>(reader)),
      m_nowPlaying(std::make_unique<NowPlaying>(reader)) {}

CurrentSong::~CurrentSong() = default;

CurrentSongTags &CurrentSong::tags() {
    if (!m_tags)
        m_tags = std::make_unique<CurrentSongTags>(m_tag, m_sources.currentFile, m_messages,
                                                   m_sources.showTagWindow);
    return *m_tags;
}

bool CurrentSong::hasId3v1Tag() const {
    return m_tags && m_tags->hasId3v1Tag();
}

void CurrentSong::tick() {
    tags().tick();
    // The rich tags are read only when the file changed, not at every tick.
    const QString file = m_sources.currentFile();
    m_songInfo->update(
        AudioKinds::carriesRichTags(file) && !StreamAddress::isStream(file) ? file : QString());
    m_nowPlaying->followEntry(m_sources.currentEntry(), file);
}

void CurrentSong::showTags() {
    tags().showTags();
}

const SongInfo &CurrentSong::info() const {
    static const SongInfo untagged;
    return m_songInfo->path() == m_sources.currentFile() ? m_songInfo->info() : untagged;
}

QString CurrentSong::coverFile() const {
    return m_songInfo->path() == m_sources.currentFile() ? m_songInfo->coverFile() : QString();
}

NowPlaying::Song CurrentSong::song() const {
    NowPlaying::OpenFile open{m_sources.currentFile(), &info(), coverFile(), std::nullopt};
    // The song tag is that of the file the tick last read, or empty before
    // any: only a tag found in this very file.
    if (hasId3v1Tag() && m_tags->tickedFile() == open.file && !open.file.isEmpty())
        open.id3v1 = NowPlaying::Song{{}, m_tag.title, m_tag.artist, m_tag.album, 0, {}};
    return m_nowPlaying->song(open, m_sources.currentEntry());
}

} // namespace kovra
