#include "startplaylist.h"

#include "localname.h"
#include "regularfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcStartPlaylist, "kovra.startplaylist", QtInfoMsg)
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
        text += (local ? LocalName::fileUri(file) : file).toUtf8();
        text += '\n';
    }
    return text;
}

std::optional<QString> StartPlaylist::privateFolder(const QString &folder) {
    const QByteArray name = LocalName::encode(folder);
    // Made here, it is ours; already there, it must be a real folder (no
    // link to one) of ours that no one else may enter. Nothing is changed
    // in a folder that is not.
    if (::mkdir(name.constData(), 0700) == 0)
        return folder;
    const int made = errno;
    struct stat st {};
    if (made == EEXIST && ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700)
        return folder;
    qCWarning(lcStartPlaylist).noquote()
        << "not using" << LocalName::display(folder) << "for the files given:"
        << (made == EEXIST ? QStringLiteral("it is not a private folder of this user")
                           : QString::fromLocal8Bit(std::strerror(made)));
    // A folder of its own beside it, else in the temporary folder.
    for (const QString &parent : {QFileInfo(folder).absolutePath(), QDir::tempPath()}) {
        QByteArray pattern = LocalName::encode(parent + QStringLiteral("/kovra-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            return LocalName::decode(pattern);
    }
    return std::nullopt;
}

std::optional<QString> StartPlaylist::target(const QStringList &files, QString folder) {
    if (files.isEmpty())
        return std::nullopt;
    if (files.size() == 1)
        return files.first();
    // Asked for only now: without XDG_RUNTIME_DIR, Qt warns as it falls back.
    if (folder.isEmpty())
        folder = defaultFolder();
    const std::optional<QString> home = privateFolder(folder);
    if (!home) {
        qCWarning(lcStartPlaylist).noquote()
            << "cannot make a folder for the files given beside" << LocalName::display(folder);
        return std::nullopt;
    }
    // Named after what it holds: the same files again reuse the same list,
    // so starting with the same selection over and over leaves one file.
    const QByteArray text = playlistText(files);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16));
    const QString path = *home + QStringLiteral("/files-") + hash + QStringLiteral(".m3u");
    QString error;
    if (!RegularFile::replace(path, text, &error)) {
        qCWarning(lcStartPlaylist).noquote() << "cannot write" << LocalName::display(path) << error;
        return std::nullopt;
    }
    return path;
}
