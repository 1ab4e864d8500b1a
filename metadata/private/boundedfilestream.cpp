#include "boundedfilestream.h"

#include "localname.h"
#include "posixfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<BoundedFileStream> BoundedFileStream::open(const QString &path, QString *error) {
    struct stat st {};
    PosixFile::Fd fd = PosixFile::openRegular(path, O_RDONLY, &st, error);
    if (!fd.isOpen())
        return nullptr;
    return std::unique_ptr<BoundedFileStream>(new BoundedFileStream(
        fd.release(), LocalName::encode(path), static_cast<qint64>(st.st_size)));
}

BoundedFileStream::BoundedFileStream(int fd, QByteArray name, qint64 size)
    : m_fd(fd), m_name(std::move(name)), m_size(size) {}

BoundedFileStream::~BoundedFileStream() {
    ::close(m_fd);
}

TagLib::FileName BoundedFileStream::name() const {
    return m_name.constData();
}

TagLib::ByteVector BoundedFileStream::readBlock(unsigned long length) {
    if (m_overBudget || m_position >= m_size || length == 0)
        return {};
    const qint64 wanted =
        std::min<qint64>(std::min<unsigned long>(length, LONG_MAX), m_size - m_position);
    if (m_skipLarge && wanted > LargeBlock) {
        // Passed over as if read and found empty: what comes after it is
        // still read.
        m_skipped = true;
        m_position += wanted;
        return {};
    }
    if (wanted > m_budget) {
        // Refused whole rather than cut short: a cut block would still be
        // allocated and parsed.
        m_overBudget = true;
        return {};
    }
    TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
    qint64 done = 0;
    while (done < wanted) {
        const ssize_t got = ::pread(m_fd, block.data() + done, static_cast<size_t>(wanted - done),
                                    static_cast<off_t>(m_position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    block.resize(static_cast<unsigned int>(done));
    m_position += done;
    m_budget -= done;
    return block;
}

// Tags are only read here: every change is refused.
void BoundedFileStream::writeBlock(const TagLib::ByteVector &) {}
void BoundedFileStream::insert(const TagLib::ByteVector &, unsigned long, unsigned long) {}
void BoundedFileStream::removeBlock(unsigned long, unsigned long) {}
void BoundedFileStream::truncate(long) {}

bool BoundedFileStream::readOnly() const {
    return true;
}

bool BoundedFileStream::isOpen() const {
    return true;
}

void BoundedFileStream::seek(long offset, Position p) {
    qint64 base = 0;
    if (p == Current)
        base = m_position;
    else if (p == End)
        base = m_size;
    // Stated offsets may be anything. A place before the start is refused
    // and the position stays, as with fseek(): taking the start instead
    // sends a parser that overflowed its offsets back over what it read.
    const qint64 target = (offset > 0 && base > std::numeric_limits<qint64>::max() - offset)
                              ? std::numeric_limits<qint64>::max()
                              : base + offset;
    if (target >= 0)
        m_position = target;
}

void BoundedFileStream::clear() {}

long BoundedFileStream::tell() const {
    return static_cast<long>(m_position);
}

long BoundedFileStream::length() {
    return static_cast<long>(m_size);
}
