/*
 * Writes an ID3v1 tag at the end of an existing file, over the old tag if there is one and
 * appended otherwise. SaveTags turns texts into a tag body and decides what to keep of the old
 * tag; WriteId3Tag does the file work and tries to restore the former state if writing or syncing
 * fails.
 */
#include "id3module.h"

#include "logging.h"
#include "posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool Id3Module::WriteId3Tag(const QString &fileName, const Id3TagBody &body, QString *error,
                            Keep keep) {
    // Logs the reason, hands it to the caller if wanted and returns false, so each failure can
    // leave in one statement.
    auto fail = [error, &fileName](const QString &reason) {
        qCWarning(kovraTags).noquote() << "The tag of" << fileName << "was not written:" << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    // A zero character would end the path early once it is passed to the system as a C string.
    if (fileName.contains(QChar(u'\0')))
        return fail(QStringLiteral("the file name is not valid"));

    // No O_CREAT: a missing file is an error, not a new file.
    struct stat st {};
    QString reason;
    PosixFile::Fd fd = PosixFile::openRegular(fileName, O_RDWR, &st, &reason);
    if (!fd.isOpen())
        return fail(reason);
    const off_t length = st.st_size;

    QByteArray old(Id3Tag::Size, '\0');
    bool tagged = false;
    // A shorter file cannot hold a tag, and reading one would start before the beginning of the
    // file.
    if (length >= Id3Tag::Size) {
        if (!PosixFile::readAt(fd.get(), old.data(), Id3Tag::Size, length - Id3Tag::Size))
            return fail(PosixFile::errorText(errno));
        tagged = Id3Tag::hasHeader(old);
    }

    Id3TagBody written = body;
    if (tagged && keep.genre)
        written.genre = static_cast<quint8>(old.at(Id3Tag::Size - 1));
    // Offsets 125 and 126 of the tag: a zero, then the track number.
    constexpr int trackAt = Id3Tag::Size - 2;
    if (tagged && keep.track && old.at(trackAt - 1) == '\0' && old.at(trackAt) != '\0') {
        // The comment is brought to its full width first, so that the two bytes written below
        // exist and are its last ones. A short comment is padded with spaces; a long one loses its
        // end.
        written.comment = written.comment.left(Id3TagBody::CommentWidth);
        written.comment.append(Id3TagBody::CommentWidth - written.comment.size(), ' ');
        written.comment[CommentWidthBeforeTrack] = '\0';
        written.comment[CommentWidthBeforeTrack + 1] = old.at(trackAt);
    }

    if (tagged) {
        const QByteArray bytes = written.toBytes();
        // The header stays in place and only the body behind it is replaced: in a file of 1000
        // bytes the tag starts at 872 and the body at 875.
        const off_t at = length - Id3TagBody::Size;
        if (!PosixFile::writeAt(fd.get(), bytes.constData(), Id3TagBody::Size, at) ||
            !PosixFile::sync(fd.get())) {
            // The error number is saved first, because the calls that restore the file may
            // overwrite it.
            const int cause = errno;
            // Put the old body back, so that no half-written tag is left.
            PosixFile::writeAt(fd.get(), old.constData() + Id3Tag::HeaderSize, Id3TagBody::Size,
                               at);
            PosixFile::sync(fd.get());
            return fail(PosixFile::errorText(cause));
        }
    } else {
        Id3Tag tag;
        tag.body = written;
        const QByteArray bytes = tag.toBytes();
        if (!PosixFile::writeAt(fd.get(), bytes.constData(), Id3Tag::Size, length) ||
            !PosixFile::sync(fd.get())) {
            const int cause = errno;
            // Cut off whatever part of the tag got written.
            while (::ftruncate(fd.get(), length) != 0 && errno == EINTR) {
            }
            PosixFile::sync(fd.get());
            return fail(PosixFile::errorText(cause));
        }
    }
    // An error reported only on closing also counts as a failed write.
    if (!fd.close())
        return fail(PosixFile::errorText(errno));
    qCDebug(kovraTags).noquote() << "Wrote the tag of" << fileName
                                 << (tagged ? "over its old one" : "as a new one");
    return true;
}

bool Id3Module::SaveTags(const QString &fileName, const QString &title, const QString &artist,
                         const QString &album, const QString &year, const QString &comment,
                         QString *error, bool *replaced) {
    const Id3TagBody body = Id3TagBody::fromTexts(title, artist, album, year, comment, 1);
    // Worked out before the file is touched, so the caller gets the answer even when writing
    // fails. Text cut off at a field's width does not count as replaced.
    if (replaced) {
        // A field that only holds ID3v1 characters reads back as the start of
        // its text; at the first character that went in as "?" it differs.
        auto lost = [](const QString &text, int width) {
            return !Id3Tag::textFromBytes(Id3Tag::fieldFromText(text, width))
                        .startsWith(text.left(width));
        };
        *replaced = lost(title, Id3TagBody::TitleWidth) || lost(artist, Id3TagBody::ArtistWidth) ||
                    lost(album, Id3TagBody::AlbumWidth) || lost(year, Id3TagBody::YearWidth) ||
                    lost(comment, Id3TagBody::CommentWidth);
    }
    Keep keep;
    keep.genre = true;
    // The track number takes the last two bytes of the comment field, so a comment of 28
    // characters keeps it and one of 29 displaces it.
    keep.track = comment.size() <= CommentWidthBeforeTrack;
    return WriteId3Tag(fileName, body, error, keep);
}
