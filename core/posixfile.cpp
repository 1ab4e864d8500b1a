/*
 * Wraps POSIX file calls so that descriptors close themselves and failures leave their cause in
 * errno or a text. openRegular() opens first, then judges the file by fstat() on that descriptor,
 * and gives an empty Fd on refusal. readAt() and writeAt() share one loop that carries on after
 * interruptions and short counts.
 */
#include "posixfile.h"

#include "localname.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace PosixFile {

namespace {
template <typename Buffer, typename Transfer>
bool transferAll(Transfer transfer, int fd, Buffer *data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A count of 0 is no error to the system, so errno would still hold some older value.
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}
} // namespace

Fd::~Fd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Fd::close() {
    const int fd = m_fd;
    // Forgotten before the close, whatever its outcome, so that the destructor can't close the
    // same number again when it may already belong to another file.
    m_fd = -1;
    return ::close(fd) == 0;
}

Fd open(const QString &fileName, int flags) {
    if (fileName.isEmpty() || fileName.contains(QChar(u'\0'))) {
        errno = ENOENT;
        return Fd();
    }
    return Fd(::open(LocalName::encode(fileName).constData(), flags | O_CLOEXEC));
}

QString refusal(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return errorText(EISDIR);
    return QStringLiteral("it is not a regular file");
}

Fd openRegular(const QString &fileName, int access, struct stat *st, QString *error) {
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return Fd();
    };
    Fd fd = open(fileName, access | O_NONBLOCK | O_NOCTTY);
    if (!fd.isOpen())
        return fail(errorText(errno));
    if (::fstat(fd.get(), st) != 0)
        return fail(errorText(errno));
    // Returning from here destroys fd, which closes the refused file.
    if (const QString reason = refusal(st->st_mode); !reason.isEmpty())
        return fail(reason);
    return fd;
}

bool readAt(int fd, char *data, size_t size, off_t offset) {
    return transferAll(::pread, fd, data, size, offset);
}

bool writeAt(int fd, const char *data, size_t size, off_t offset) {
    return transferAll(::pwrite, fd, data, size, offset);
}

bool sync(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace PosixFile
