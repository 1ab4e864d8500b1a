#include "startplaylist.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcStartPlaylist, "kovra.startplaylist")
} // namespace

QString StartPlaylist::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/kovra");
}

QByteArray StartPlaylist::playlistText(const QStringList &files) {
    QByteArray text("#EXTM3U\n");
    for (const QString &file : files) {
        // Command-line files are absolute by now; anything else is a URI.
        const bool local = QDir::isAbsolutePath(file);
        text += (local ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : file).toUtf8();
        text += '\n';
    }
    return text;
}

std::optional<QString> StartPlaylist::target(const QStringList &files, QString folder) {
    if (files.isEmpty())
        return std::nullopt;
    if (files.size() == 1)
        return files.first();
    // Asked for only now: without XDG_RUNTIME_DIR, Qt warns as it falls back.
    if (folder.isEmpty())
        folder = defaultFolder();
    // Named after what it holds: the same files again reuse the same list,
    // so starting with the same selection over and over leaves one file.
    const QByteArray text = playlistText(files);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16));
    if (!QDir().mkpath(folder)) {
        qCWarning(lcStartPlaylist) << "cannot make" << folder << "for the files given";
        return std::nullopt;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = folder + QStringLiteral("/files-") + hash + QStringLiteral(".m3u");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcStartPlaylist) << "cannot write" << path << file.errorString();
        return std::nullopt;
    }
    return path;
}
