#pragma once

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// The few POSIX file calls the tag code makes, with what each caller would
// otherwise repeat: a descriptor that closes itself, transfers that go on
// after a signal and after a short count, and the text of an errno value.
namespace PosixFile {

// An open file descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd();
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

    int get() const { return m_fd; }
    // Hands the descriptor over: it is no longer closed here.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now, so that a failing close can be reported; false with errno set.
    bool close();

private:
    int m_fd;
};

// open(2) of the file's name in the system's encoding, with O_CLOEXEC added.
// A name that no system call can take (empty, or with a NUL inside) fails
// with ENOENT.
Fd open(const QString &fileName, int flags);

// The one way Kovra opens a file a user named: a regular file only (a
// symbolic link counts as what it points to, unless `access` adds
// O_NOFOLLOW), opened with `access` (O_RDONLY or O_RDWR) without waiting
// for a writer of a pipe put in its place, without becoming its controlling
// terminal and closed on exec. The type is checked on the open descriptor,
// so a name that changes between a check and the open is still refused;
// *st receives its status. On failure nothing stays open and *error says
// why: the system's text, or "it is not a regular file".
Fd openRegular(const QString &fileName, int access, struct stat *st, QString *error = nullptr);
// Why a file of this mode is not one openRegular takes; empty for a
// regular file.
QString refusal(mode_t mode);

// Reads or writes all `size` bytes at `offset`; false with errno set on the
// first failure, or with EIO when the file ends before them.
bool readAt(int fd, char *data, size_t size, off_t offset);
bool writeAt(int fd, const char *data, size_t size, off_t offset);
// fsync(2), again after a signal.
bool sync(int fd);

// The system's text for an errno value, as people read it.
QString errorText(int error);

} // namespace PosixFile
