#pragma once

#include "songtag.h"

#include <QByteArray>
#include <QString>
#include <functional>

class MessageBox;

namespace kovra {

// The player window's two tag features: the 650 ms tag tick, which copies
// the current file's tag into the window's song tag with the tag reader,
// and "ID3 Tags", which reads the tag straight from the file into the same
// song tag and its genre code, then shows the tag window. The song tag
// belongs to the player window; this class only writes it.
class CurrentSongTags {
public:
    // The "ID3 Tags" record: one tag as seven fixed-width fields, all NUL
    // until the first successful read, kept from one click to the next.
    struct Record {
        QByteArray header = QByteArray(3, '\0');
        QByteArray title = QByteArray(30, '\0');
        QByteArray artist = QByteArray(30, '\0');
        QByteArray album = QByteArray(30, '\0');
        QByteArray year = QByteArray(4, '\0');
        QByteArray comment = QByteArray(30, '\0');
        QByteArray genre = QByteArray(1, '\0');
    };

    CurrentSongTags(SongTag &tag, std::function<QString()> currentFile, MessageBox &messages,
                    std::function<void()> showTagWindow);

    // The tag tick: the first failing step ends it, so a file that cannot be
    // read leaves all five texts as they were.
    void tick();
    // "ID3 Tags": each failing step is skipped and the next one runs, working
    // on what the record held from the previous click.
    void showTags();

    // Whether the last tick that got through found an ID3v1 tag.
    bool hasId3v1Tag() const { return m_hasId3v1Tag; }
    // The file the last tick that got through read; the fields show its
    // tag, and say nothing of any other file.
    QString tickedFile() const { return m_tickedFile; }
    const Record &record() const { return m_record; }
    QString fileNameCopy() const { return m_fileNameCopy; }

private:
    void readRecord();
    void setGenreCode();

    SongTag &m_tag;
    std::function<QString()> m_currentFile;
    MessageBox &m_messages;
    std::function<void()> m_showTagWindow;
    Record m_record;
    QString m_fileNameCopy;
    bool m_hasId3v1Tag = false;
    QString m_tickedFile;
};

} // namespace kovra
