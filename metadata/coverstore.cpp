#include "coverstore.h"

#include "logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>

QString CoverStore::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kovra");
}

QString CoverStore::store(const QByteArray &bytes, const QString &mimeType) {
    if (bytes.isEmpty())
        return {};
    QString suffix = QMimeDatabase().mimeTypeForName(mimeType).preferredSuffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("img");
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
        QLatin1Char('.') + suffix;
    const QString dir = folder();
    const QString path = dir + QLatin1Char('/') + name;
    if (QFileInfo(path).size() == bytes.size())
        return path;
    if (!QDir().mkpath(dir)) {
        qCWarning(kovraTags, "cannot make the cover folder %s", qUtf8Printable(dir));
        return {};
    }
    // Written beside and put in place whole, so a reader never sees half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(kovraTags, "cannot write the cover %s: %s", qUtf8Printable(path),
                  qUtf8Printable(file.errorString()));
        return {};
    }
    qCDebug(kovraTags, "cover written to %s", qUtf8Printable(path));
    return path;
}
