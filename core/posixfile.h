#pragma once

#include <QString>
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

// Reads or writes all `size` bytes at `offset`; false with errno set on the
// first failure, or with EIO when the file ends before them.
bool readAt(int fd, char *data, size_t size, off_t offset);
bool writeAt(int fd, const char *data, size_t size, off_t offset);
// fsync(2), again after a signal.
bool sync(int fd);

// The system's text for an errno value, as people read it.
QString errorText(int error);

} // namespace PosixFile
