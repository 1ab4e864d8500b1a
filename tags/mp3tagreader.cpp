#include "mp3tagreader.h"

#include "id3tag.h"
#include "id3tail.h"

#include <QFile>

#include <sys/stat.h>

bool Mp3TagReader::IsMpegFile(const QString &fileName, qint64 *size) {
    // A name the system cannot take (empty, or with a NUL inside) is no file.
    if (fileName.isEmpty() || fileName.contains(QChar(u'\0')))
        return false;
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    // Only regular files exist here: folders, devices, sockets and pipes do
    // not. Hidden files are ordinary files.
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bool found = false;
    for (const char *ext : {".mp3", ".mp2", ".mp1"})
        found = fileName.contains(QLatin1String(ext), Qt::CaseInsensitive) || found;
    if (found)
        *size = static_cast<qint64>(st.st_size);
    return found;
}

bool Mp3TagReader::isMpegFile(const QString &fileName) {
    qint64 size = 0;
    return IsMpegFile(fileName, &size);
}

void Mp3TagReader::clearFields() {
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_comment.clear();
    m_year.clear();
    m_genre.clear();
}

bool Mp3TagReader::setFilename(const QString &sPassFilename, QString *error) {
    m_filename = sPassFilename;
    clearFields();
    qint64 length = 0;
    if (!IsMpegFile(sPassFilename, &length))
        return true;
    if (length < Id3Tag::Size)
        return true; // too short to hold a tag: not opened

    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Should the name have become a pipe since the check, the read does not
    // wait for a writer.
    QByteArray bytes;
    QString reason;
    switch (Id3Tail::read(sPassFilename, &bytes, &reason)) {
    case Id3Tail::Result::Failed:
        return fail(reason);
    case Id3Tail::Result::TooShort: // it shrank since the check
        return fail(QStringLiteral("the file ended before its last 128 bytes could be read"));
    case Id3Tail::Result::Read:
        break;
    }

    const auto tag = Id3Tag::parse(bytes);
    if (!tag)
        return true;
    m_title = Id3Tag::textFromBytes(tag->body.title);
    m_artist = Id3Tag::textFromBytes(tag->body.artist);
    m_album = Id3Tag::textFromBytes(tag->body.album);
    m_year = Id3Tag::textFromBytes(tag->body.year);
    m_comment = Id3Tag::textFromBytes(tag->body.comment);
    m_genre = QString::number(tag->body.genre);
    return true;
}

QString Mp3TagReader::trimSpaces(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString Mp3TagReader::Title() const {
    return trimSpaces(m_title);
}
QString Mp3TagReader::Artist() const {
    return trimSpaces(m_artist);
}
QString Mp3TagReader::Genre() const {
    return trimSpaces(m_genre);
}
QString Mp3TagReader::Album() const {
    return trimSpaces(m_album);
}
QString Mp3TagReader::Year() const {
    return trimSpaces(m_year);
}
QString Mp3TagReader::Comment() const {
    return trimSpaces(m_comment);
}
