#pragma once

#include "songinfo.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class SongInfoReader;

// The rich tags of the current song. The tag tick hands it the current file
// every time; it reads the file only when its path, size or modification
// time changed since the last read, so an unchanged file costs one stat().
// The front cover is not kept in memory: it goes into the cover store once,
// and only its file name stays.
class SongInfoCache {
public:
    explicit SongInfoCache(SongInfoReader &reader);

    // Follows `path`; an empty path, or a file that is not there, is untagged.
    void update(const QString &path);

    QString path() const { return m_key.path; }
    // What the file's tags say, without the cover's bytes.
    const SongInfo &info() const { return m_info; }
    // The front cover's file in the cover store; empty without one.
    QString coverFile() const { return m_coverFile; }

private:
    struct Key {
        QString path;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        bool operator==(const Key &other) const {
            return path == other.path && size == other.size && modifiedNs == other.modifiedNs;
        }
    };

    SongInfoReader &m_reader;
    Key m_key;
    QByteArray m_encodedPath;
    SongInfo m_info;
    QString m_coverFile;
};
