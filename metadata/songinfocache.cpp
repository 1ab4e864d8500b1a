/*
 * Builds a key from one stat() and compares it with the last; only a new key lets the reader and
 * then the cover store run.
 */
#include "songinfocache.h"

#include "localname.h"

#include "coverstore.h"
#include "songinforeader.h"

#include <QFile>

#include <sys/stat.h>

SongInfoCache::SongInfoCache(SongInfoReader &reader) : m_reader(reader) {}

void SongInfoCache::update(const QString &path) {
    Key key;
    key.path = path;
    // The tick asks about the same file again and again: its encoded name is kept.
    if (path != m_key.path || m_encodedPath.isEmpty())
        m_encodedPath = LocalName::encode(path);
    struct stat st {};
    if (!path.isEmpty() && ::stat(m_encodedPath.constData(), &st) == 0) {
        key.size = static_cast<qint64>(st.st_size);
        // A time of 2 s and 5 ns becomes 2000000005, so writes within one second can still differ.
        key.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    if (key == m_key)
        return;
    m_key = key;
    m_info = key.size < 0 ? SongInfo{} : m_reader.read(path);
    // Must come before the bytes are dropped below.
    m_coverFile = CoverStore::store(m_info.coverBytes, m_info.coverMimeType);
    m_info.coverBytes = QByteArray();
}
