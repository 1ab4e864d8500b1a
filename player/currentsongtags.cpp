#include "currentsongtags.h"

#include "clsmp3info.h"
#include "id3tag.h"
#include "messagebox.h"
#include "textfield.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

namespace {
void setField(QLineEdit *field, const QString &text) {
    field->setText(TextField::beforeNul(text));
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

CurrentSongTags::CurrentSongTags(Fields fields, std::function<QString()> currentFile,
                                 MessageBox &messages, std::function<void()> showTagWindow)
    : m_fields(fields), m_currentFile(std::move(currentFile)), m_messages(messages),
      m_showTagWindow(std::move(showTagWindow)) {}

void CurrentSongTags::tick() {
    clsMP3Info reader;
    if (!reader.setFilename(m_currentFile()))
        return;
    setField(m_fields.txtTitle, reader.Title());
    setField(m_fields.txtArtist, reader.Artist());
    setField(m_fields.txtAlbum, reader.Album());
    setField(m_fields.txtYear, reader.Year());
    setField(m_fields.txtComment, reader.Comment());
}

void CurrentSongTags::readRecord() {
    const QString name = m_fileNameCopy;
    if (name.isEmpty() || name.contains(QChar(u'\0')))
        return; // the open fails: the record stays as it was
    // O_NONBLOCK: a pipe must not hold the window until someone writes to it.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    char bytes[Id3Tag::Size];
    // The header and the fields are read together; a file too short, or a
    // read that fails, leaves every field of the record as it was.
    if (::fstat(fd, &st) == 0 && st.st_size >= Id3Tag::Size) {
        ssize_t got;
        do {
            got = ::pread(fd, bytes, sizeof bytes, st.st_size - Id3Tag::Size);
        } while (got < 0 && errno == EINTR);
        if (got == Id3Tag::Size) {
            m_record.header = QByteArray(bytes, Id3Tag::HeaderSize);
            if (Id3Tag::hasHeader(m_record.header)) {
                const QByteArray all(bytes, sizeof bytes);
                m_record.title = all.mid(3, 30);
                m_record.artist = all.mid(33, 30);
                m_record.album = all.mid(63, 30);
                m_record.year = all.mid(93, 4);
                m_record.comment = all.mid(97, 30);
                m_record.genre = all.mid(127, 1);
            }
        }
    }
    ::close(fd);
}

void CurrentSongTags::setGenreCode() {
    const QString genre = withoutTrailingSpaces(m_record.genre);
    if (genre.isEmpty())
        return; // a space leaves no character to take a code from
    m_fields.txtGenreCode->setText(QString::number(genre.at(0).unicode()));
}

void CurrentSongTags::selectGenre() {
    bool isNumber = false;
    const int code = m_fields.txtGenreCode->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    // Combo1 has no entries: only "no selection" is a valid index.
    if (code - 1 == -1)
        m_fields.Combo1->setCurrentIndex(-1);
}

void CurrentSongTags::showTags() {
    m_fileNameCopy = m_currentFile();
    readRecord();
    if (!Id3Tag::hasHeader(m_record.header)) {
        m_messages.show(QStringLiteral("No Tags/Load MP3 File Alone"), QStringLiteral("Hrm...?"));
        return;
    }
    setField(m_fields.txtTitle, withoutTrailingSpaces(m_record.title));
    setField(m_fields.txtArtist, withoutTrailingSpaces(m_record.artist));
    setField(m_fields.txtAlbum, withoutTrailingSpaces(m_record.album));
    setField(m_fields.txtYear, withoutTrailingSpaces(m_record.year));
    setField(m_fields.txtComment, withoutTrailingSpaces(m_record.comment));
    setGenreCode();
    selectGenre();
    m_showTagWindow();
}

} // namespace kovra
