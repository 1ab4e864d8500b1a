/*
 * Finds the tail from the length that the open reports and reads it in one piece, keeping "too
 * short" apart from real errors.
 */
#include "id3tail.h"

#include "id3tag.h"
#include "posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

Id3Tail::Result Id3Tail::read(const QString &fileName, QByteArray *bytes, QString *error) {
    auto fail = [error](int cause) {
        if (error)
            *error = PosixFile::errorText(cause);
        return Result::Failed;
    };
    struct stat st {};
    const PosixFile::Fd fd = PosixFile::openRegular(fileName, O_RDONLY, &st, error);
    if (!fd.isOpen())
        return Result::Failed;
    if (st.st_size < Id3Tag::Size)
        return Result::TooShort;
    // Read into a local array first, so the caller's `bytes` stays untouched when the read fails.
    QByteArray tail(Id3Tag::Size, '\0');
    if (!PosixFile::readAt(fd.get(), tail.data(), Id3Tag::Size, st.st_size - Id3Tag::Size))
        return fail(errno);
    *bytes = tail;
    return Result::Read;
}
