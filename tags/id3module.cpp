#include "id3module.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads or writes all `size` bytes at `offset` with pread or pwrite; false
// with errno set on the first failure, or with EIO when a transfer ends early.
template <typename Buffer, typename Transfer>
bool transferAll(Transfer transfer, int fd, Buffer *data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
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

bool readAll(int fd, char *data, size_t size, off_t offset) {
    return transferAll(::pread, fd, data, size, offset);
}

bool writeAll(int fd, const char *data, size_t size, off_t offset) {
    return transferAll(::pwrite, fd, data, size, offset);
}

bool syncData(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failing close can be reported.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};
} // namespace

bool Id3Module::WriteId3Tag(const QString &fileName, const Id3TagBody &body, QString *error,
                            bool keepExistingGenre) {
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name was given"));
    if (fileName.contains(QChar(u'\0')))
        return fail(QStringLiteral("the file name is not valid"));

    // No O_CREAT: a missing file is an error, not a new file. O_NONBLOCK keeps
    // a pipe from holding the window until something writes to it.
    Fd fd(::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return fail(errnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(errnoText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    const off_t length = st.st_size;

    QByteArray old(Id3Tag::Size, '\0');
    bool tagged = false;
    if (length >= Id3Tag::Size) {
        if (!readAll(fd.get(), old.data(), Id3Tag::Size, length - Id3Tag::Size))
            return fail(errnoText(errno));
        tagged = Id3Tag::hasHeader(old);
    }

    Id3TagBody written = body;
    if (tagged && keepExistingGenre)
        written.genre = static_cast<quint8>(old.at(Id3Tag::Size - 1));

    if (tagged) {
        const QByteArray bytes = written.toBytes();
        const off_t at = length - Id3TagBody::Size;
        if (!writeAll(fd.get(), bytes.constData(), Id3TagBody::Size, at) || !syncData(fd.get())) {
            const int cause = errno;
            // Put the old body back, so that no half-written tag is left.
            writeAll(fd.get(), old.constData() + Id3Tag::HeaderSize, Id3TagBody::Size, at);
            syncData(fd.get());
            return fail(errnoText(cause));
        }
    } else {
        Id3Tag tag;
        tag.body = written;
        const QByteArray bytes = tag.toBytes();
        if (!writeAll(fd.get(), bytes.constData(), Id3Tag::Size, length) || !syncData(fd.get())) {
            const int cause = errno;
            // Cut off whatever part of the tag got written.
            while (::ftruncate(fd.get(), length) != 0 && errno == EINTR) {
            }
            syncData(fd.get());
            return fail(errnoText(cause));
        }
    }
    if (!fd.close())
        return fail(errnoText(errno));
    return true;
}

bool Id3Module::SaveTags(const QString &fileName, const QString &title, const QString &artist,
                         const QString &album, const QString &year, const QString &comment,
                         QString *error, bool *replaced) {
    const Id3TagBody body = Id3TagBody::fromTexts(title, artist, album, year, comment, 1);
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
    return WriteId3Tag(fileName, body, error, true);
}
