/*
 * Turns picture bytes into a file path. storeIn() names the file by the SHA-1 of the bytes plus a
 * suffix from the MIME type, and returns at once when holds() finds it intact. Otherwise
 * writeOver() puts it in place and prune() then trims the folder. The order of use lives in the
 * files' modification times, which holds() refreshes and prune() sorts by.
 */
#include "coverstore.h"

#include "localname.h"
#include "logging.h"
#include "posixfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The file at `path` is a regular file (not through a link) holding exactly
// `bytes`; it is then marked as just used.
bool holds(const QString &path, const QByteArray &bytes) {
    struct stat st {};
    const PosixFile::Fd fd = PosixFile::openRegular(path, O_RDONLY | O_NOFOLLOW, &st);
    // A different size settles the matter before any byte is read.
    if (!fd.isOpen() || st.st_size != bytes.size())
        return false;
    QByteArray there(bytes.size(), Qt::Uninitialized);
    if (!PosixFile::readAt(fd.get(), there.data(), size_t(there.size()), 0) || there != bytes)
        return false;
    ::futimens(fd.get(), nullptr);
    // The result of futimens() is not checked: a cover whose time can't be set is still served, it
    // only looks older to prune().
    return true;
}

// Written under a new name of its own in the folder (O_EXCL: never an
// existing file or link), then renamed over `name`, which replaces a link
// there rather than following it.
bool writeOver(const QString &dir, const QByteArray &name, const QByteArray &bytes,
               QString *error) {
    // mkostemp() fills in the X's within this buffer, so it then holds the real name for rename()
    // and unlink(). Being in the same folder keeps the rename within one file system.
    QByteArray temporary = LocalName::encode(dir + QStringLiteral("/.cover-XXXXXX"));
    const PosixFile::Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isOpen()) {
        *error = PosixFile::errorText(errno);
        return false;
    }
    // mkostemp() creates the file readable by its owner alone; this opens it to other readers.
    const bool written = ::fchmod(fd.get(), 0644) == 0 &&
                         PosixFile::writeAt(fd.get(), bytes.constData(), size_t(bytes.size()), 0);
    if (!written || ::rename(temporary.constData(), name.constData()) != 0) {
        *error = PosixFile::errorText(errno);
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

// Least recently served first, until the folder is within its bounds; the
// cover just stored stays.
void prune(const QString &dir, const QString &keep) {
    // Matches 40 hex digits and a suffix, as storeIn() builds them; other files in the folder are
    // neither counted nor deleted.
    static const QRegularExpression coverName(QStringLiteral("^[0-9a-f]{40}\\.[A-Za-z0-9]+$"));
    struct Cover {
        QByteArray name;
        qint64 size;
        qint64 usedNs;
    };
    std::vector<Cover> covers;
    qint64 total = 0;
    for (const QString &entry : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!coverName.match(entry).hasMatch() || entry == keep)
            continue;
        const QByteArray name = LocalName::encode(dir + QLatin1Char('/') + entry);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        covers.push_back({name, qint64(st.st_size),
                          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        total += st.st_size;
    }
    // The kept cover is no candidate for deletion, but its bytes count towards the limit.
    struct stat kept {};
    if (::lstat(LocalName::encode(dir + QLatin1Char('/') + keep).constData(), &kept) == 0)
        total += kept.st_size;
    std::sort(covers.begin(), covers.end(),
              [](const Cover &a, const Cover &b) { return a.usedNs < b.usedNs; });
    // The one added is the kept cover: with 500 others the count is 501, so at least the oldest
    // goes.
    qsizetype count = qsizetype(covers.size()) + 1;
    for (const Cover &cover : covers) {
        if (count <= CoverStore::MaxFiles && total <= CoverStore::MaxBytes)
            break;
        // A file that can't be deleted stays in the totals, so the next oldest is tried instead.
        if (::unlink(cover.name.constData()) == 0) {
            --count;
            total -= cover.size;
        }
    }
}

} // namespace

QString CoverStore::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kovra");
}

QString CoverStore::store(const QByteArray &bytes, const QString &mimeType) {
    return storeIn(folder(), bytes, mimeType);
}

QString CoverStore::storeIn(const QString &dir, const QByteArray &bytes, const QString &mimeType) {
    if (bytes.isEmpty())
        return {};
    // A type the MIME database doesn't know has no suffix and falls back to "img".
    QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("img");
    const QString fileName =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
        QLatin1Char('.') + suffix;
    const QString path = dir + QLatin1Char('/') + fileName;
    const QByteArray name = LocalName::encode(path);
    // Nothing is added on this path, so no pruning is needed.
    if (holds(path, bytes))
        return path;
    if (!QDir().mkpath(dir)) {
        qCWarning(kovraTags, "cannot make the cover folder %s", qUtf8Printable(dir));
        return {};
    }
    QString error;
    if (!writeOver(dir, name, bytes, &error)) {
        qCWarning(kovraTags, "cannot write the cover %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
        return {};
    }
    qCDebug(kovraTags, "cover written to %s", qUtf8Printable(path));
    prune(dir, fileName);
    return path;
}
