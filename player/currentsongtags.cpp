/*
 * Fills the window's song tag from the current file in two ways. The tick goes through
 * Mp3TagReader and writes five texts; "ID3 Tags" reads the end of the file into a record of raw
 * bytes, then turns those into the same five texts and a genre code. Both paths share the song
 * tag, so whichever ran last decides what it holds.
 */
#include "currentsongtags.h"

#include "id3tag.h"
#include "id3tail.h"
#include "messagebox.h"
#include "mp3tagreader.h"
#include "textfield.h"

namespace kovra {

namespace {
void setField(QString &field, const QString &text) {
    field = TextField::beforeNul(text);
}

QString withoutTrailingSpaces(const QByteArray &bytes) {
    QString text = Id3Tag::textFromBytes(bytes);
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}
} // namespace

CurrentSongTags::CurrentSongTags(SongTag &tag, std::function<QString()> currentFile,
                                 MessageBox &messages, std::function<void()> showTagWindow)
    : m_tag(tag), m_currentFile(std::move(currentFile)), m_messages(messages),
      m_showTagWindow(std::move(showTagWindow)) {}

void CurrentSongTags::tick() {
    Mp3TagReader reader;
    const QString file = m_currentFile();
    // Returning before the next line keeps the ticked file, the tag flag and the texts all from
    // one and the same read.
    if (!reader.setFilename(file))
        return;
    m_tickedFile = file;
    m_hasId3v1Tag = reader.hasTag();
    setField(m_tag.title, reader.Title());
    setField(m_tag.artist, reader.Artist());
    setField(m_tag.album, reader.Album());
    setField(m_tag.year, reader.Year());
    setField(m_tag.comment, reader.Comment());
}

void CurrentSongTags::readRecord() {
    // The header and the fields are read together; a file that cannot be
    // opened, one too short, or a read that fails, leaves every field of the
    // record as it was.
    QByteArray bytes;
    if (Id3Tail::read(m_fileNameCopy, &bytes) != Id3Tail::Result::Read)
        return;
    m_record.header = bytes.left(Id3Tag::HeaderSize);
    // Bytes that do not parse replace the header alone; the other fields keep what the previous
    // click read.
    if (const std::optional<Id3Tag> tag = Id3Tag::parse(bytes)) {
        m_record.title = tag->body.title;
        m_record.artist = tag->body.artist;
        m_record.album = tag->body.album;
        m_record.year = tag->body.year;
        m_record.comment = tag->body.comment;
        m_record.genre = QByteArray(1, char(tag->body.genre));
    }
}

void CurrentSongTags::setGenreCode() {
    const QString genre = withoutTrailingSpaces(m_record.genre);
    if (genre.isEmpty())
        return; // a space leaves no character to take a code from
    // The decimal number of the first decoded character: U+0011 gives "17".
    m_tag.genreCode = QString::number(genre.at(0).unicode());
}

void CurrentSongTags::showTags() {
    m_fileNameCopy = m_currentFile();
    readRecord();
    // readRecord reports no failure, so this goes by the record's header, which after a failed
    // read is still the earlier one.
    if (!Id3Tag::hasHeader(m_record.header)) {
        m_messages.show(QStringLiteral("No Tags/Load MP3 File Alone"), QStringLiteral("Hrm...?"));
        return;
    }
    setField(m_tag.title, withoutTrailingSpaces(m_record.title));
    setField(m_tag.artist, withoutTrailingSpaces(m_record.artist));
    setField(m_tag.album, withoutTrailingSpaces(m_record.album));
    setField(m_tag.year, withoutTrailingSpaces(m_record.year));
    setField(m_tag.comment, withoutTrailingSpaces(m_record.comment));
    setGenreCode();
    // Last, so that the window opens on texts already filled in.
    m_showTagWindow();
}

} // namespace kovra
