#include "m3uplaylist.h"

#include "localtext.h"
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
    QString text = LocalText::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]+"));
    static const QRegularExpression urlScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    const QDir base(folder);
    QStringList entries;
    for (QString line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (urlScheme.match(line).hasMatch()) {
            const QUrl url(line);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                entries << url.toString(QUrl::FullyEncoded); // an internet stream, played as it is
                continue;
            }
            if (!url.isLocalFile())
                continue;             // nothing else of the network
            line = url.toLocalFile(); // a "%5C" in it is part of a name
        } else {
            line.replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
        entries << QDir::cleanPath(base.absoluteFilePath(line));
    }
    return entries;
}
