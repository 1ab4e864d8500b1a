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
    const PosixFile::Fd fd = PosixFile::open(fileName, O_RDONLY | O_NONBLOCK);
    if (!fd.isOpen())
        return fail(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(errno);
    if (st.st_size < Id3Tag::Size)
        return Result::TooShort;
    QByteArray tail(Id3Tag::Size, '\0');
    if (!PosixFile::readAt(fd.get(), tail.data(), Id3Tag::Size, st.st_size - Id3Tag::Size))
        return fail(errno);
    *bytes = tail;
    return Result::Read;
}
