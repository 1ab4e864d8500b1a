#include "regularfile.h"

#include "localname.h"

#include "posixfile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

QString tooLarge(qint64 maxBytes) {
    constexpr qint64 mebibyte = qint64(1) << 20;
    if (maxBytes % mebibyte == 0)
        return QStringLiteral("it is larger than %1 MiB").arg(maxBytes / mebibyte);
    return QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
}

enum class Overflow { Refuse, Cut };

std::optional<QByteArray> readUpTo(const QString &path, qint64 maxBytes, Overflow overflow,
                                   QString *error) {
    auto fail = [error](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // A name the system cannot take (empty, or with a NUL inside) names no file.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return fail(PosixFile::errorText(ENOENT));
    const QByteArray name = LocalName::encode(path);
    // Checked before the open too: opening some devices already does something.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(PosixFile::errorText(errno));
    if (const QString reason = PosixFile::refusal(st.st_mode); !reason.isEmpty())
        return fail(reason);

    QString reason;
    const PosixFile::Fd fd = PosixFile::openRegular(path, O_RDONLY, &st, &reason);
    if (!fd.isOpen())
        return fail(reason);
    if (overflow == Overflow::Refuse && st.st_size > maxBytes)
        return fail(tooLarge(maxBytes));

    // The size is only a first guess: the file may grow while it is read, and
    // some (those under /proc) give 0. One byte past the cap tells a file
    // that is too large from one that just fits.
    const qint64 limit = overflow == Overflow::Refuse ? maxBytes + 1 : maxBytes;
    QByteArray bytes;
    bytes.resize(qMin<qint64>(qMax<qint64>(st.st_size, 0) + 1, limit));
    qint64 got = 0;
    while (got < limit) {
        if (got == bytes.size())
            bytes.resize(qMin<qint64>(bytes.size() * 2, limit));
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(PosixFile::errorText(errno));
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes)
        return fail(tooLarge(maxBytes));
    bytes.truncate(got);
    return bytes;
}

} // namespace

std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *error) {
    return readUpTo(path, maxBytes, Overflow::Refuse, error);
}

std::optional<QByteArray> readHead(const QString &path, qint64 maxBytes, QString *error) {
    return readUpTo(path, maxBytes, Overflow::Cut, error);
}

bool replace(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile file(path);
    // Buffered data reaches the disk only when the buffer is flushed, and a
    // flush that fails inside commit() goes unreported there: the flush is
    // done and checked here, before the new file may take the old one's place.
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(bytes) != bytes.size() || !file.flush()) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    } else {
        return true;
    }
    if (error)
        *error = reason;
    return false;
}

} // namespace RegularFile
