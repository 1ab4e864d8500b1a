// The POSIX file helper: the guard closes, transfers are whole or fail with
// errno, names the system cannot take never reach it.
#include "posixfile.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {
// F_GETFD fails on a closed descriptor. The system hands numbers out again, so the answer is
// meaningful only before anything else is opened.
bool isOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}
} // namespace

TEST(PosixFile, TheGuardClosesItsDescriptorOnceWhereverItEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    int raw = -1;
    {
        PosixFile::Fd fd = PosixFile::open(path, O_RDWR | O_CREAT);
        ASSERT_TRUE(fd.isOpen());
        raw = fd.get();
        EXPECT_TRUE(::fcntl(raw, F_GETFD) & FD_CLOEXEC) << "no descriptor leaks into children";
        // The move hands the descriptor over and leaves fd empty, so just one of the two guards
        // closes it at the end of the block.
        PosixFile::Fd moved(std::move(fd));
        EXPECT_FALSE(fd.isOpen());
        EXPECT_EQ(moved.get(), raw);
    }
    EXPECT_FALSE(isOpenDescriptor(raw));

    PosixFile::Fd fd = PosixFile::open(path, O_RDONLY);
    raw = fd.get();
    // An explicit close reports success and takes effect at once, without waiting for the guard's
    // end.
    EXPECT_TRUE(fd.close());
    EXPECT_FALSE(isOpenDescriptor(raw));
}

TEST(PosixFile, TransfersAreWholeOrFailWithTheirCause) {
    QTemporaryDir dir;
    PosixFile::Fd fd = PosixFile::open(dir.filePath("f"), O_RDWR | O_CREAT);
    ASSERT_TRUE(fd.isOpen());
    ASSERT_TRUE(PosixFile::writeAt(fd.get(), "abcdef", 6, 0));
    // Overwrites bytes 2 and 3 only; the rest of the file stays.
    ASSERT_TRUE(PosixFile::writeAt(fd.get(), "XY", 2, 2));
    EXPECT_TRUE(PosixFile::sync(fd.get()));
    char bytes[6] = {};
    ASSERT_TRUE(PosixFile::readAt(fd.get(), bytes, 6, 0));
    EXPECT_EQ(QByteArray(bytes, 6), "abXYef");

    // Reaching the end of a file is no error to the system and sets no errno. Starting from 0
    // shows that the helper itself reports the short read as EIO.
    errno = 0;
    EXPECT_FALSE(PosixFile::readAt(fd.get(), bytes, 4, 4)) << "only two bytes are there";
    EXPECT_EQ(errno, EIO);

    PosixFile::Fd readOnly = PosixFile::open(dir.filePath("f"), O_RDONLY);
    EXPECT_FALSE(PosixFile::writeAt(readOnly.get(), "z", 1, 0));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(PosixFile::errorText(EBADF).isEmpty());
    EXPECT_NE(PosixFile::errorText(EBADF), PosixFile::errorText(ENOENT));
}

TEST(PosixFile, NamesNoSystemCallTakesFailAsMissing) {
    // The explicit length of 8 keeps the NUL inside the name. As a C string it would end there and
    // open /tmp/a, a different file.
    for (const QString &name : {QString(), QString::fromLatin1("/tmp/a\0b", 8)}) {
        errno = 0;
        EXPECT_FALSE(PosixFile::open(name, O_RDONLY).isOpen());
        EXPECT_EQ(errno, ENOENT);
    }
}
