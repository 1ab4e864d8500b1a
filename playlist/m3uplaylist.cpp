#include "m3uplaylist.h"

#include "localname.h"
#include "regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

bool M3uPlaylist::isPlaylistName(const QString &fileName) {
    return fileName.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
}

std::optional<QStringList> M3uPlaylist::read(const QString &fileName) {
    const std::optional<QByteArray> bytes = RegularFile::read(fileName, kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes, QFileInfo(fileName).absolutePath());
}

QStringList M3uPlaylist::parse(const QByteArray &bytes, const QString &folder) {
    // Entries are file names: a line that is no UTF-8 names the file of
    // those very bytes when there is one (an old archive's Latin-1 names),
    // else it is read as Latin-1 text (a list from another system whose
    // files were copied here under UTF-8 names).
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    static const QRegularExpression urlScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    const QDir base(folder);
    QStringList entries;
    for (QByteArray raw : text.replace('\r', '\n').split('\n')) {
        QString line = LocalName::decode(raw.trimmed());
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (urlScheme.match(line).hasMatch()) {
            const QUrl url(line);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                entries << url.toString(QUrl::FullyEncoded); // an internet stream, played as it is
                continue;
            }
            // Nothing else of the network; a "%5C" in a file URI is part of a name.
            const std::optional<QString> path = LocalName::fromUri(line);
            if (!path)
                continue;
            line = *path;
            entries << QDir::cleanPath(base.absoluteFilePath(line));
            continue;
        }
        line.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString entry = QDir::cleanPath(base.absoluteFilePath(line));
        if (LocalName::display(line) != line && !LocalName::isFile(entry)) {
            QString latin1 = QString::fromLatin1(raw.trimmed());
            latin1.replace(QLatin1Char('\\'), QLatin1Char('/'));
            entry = QDir::cleanPath(base.absoluteFilePath(latin1));
        }
        entries << entry;
    }
    return entries;
}
