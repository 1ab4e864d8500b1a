/*
 * Turns files dropped on a window into a call of the handler with their local paths. The object
 * filters the window's events and runs acceptedPaths() on each drag step as well as on the drop,
 * so the drag source learns beforehand whether a drop would be taken. Acceptance is all or
 * nothing: one unusable item refuses the whole drop. The window is the parent and so destroys the
 * filter with itself.
 */
#include "filedrop.h"

#include "audiokinds.h"
#include "localname.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget *window, QStringList suffixes, int maxFiles, Handler handler)
    : QObject(window), m_window(window), m_suffixes(std::move(suffixes)), m_maxFiles(maxFiles),
      m_handler(std::move(handler)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

QStringList FileDrop::playerSuffixes() {
    return songSuffixes() << QStringLiteral("m3u");
}

QStringList FileDrop::songSuffixes() {
    return QStringList{QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("mp2"),
                       QStringLiteral("mid"), QStringLiteral("rmi"), QStringLiteral("au"),
                       QStringLiteral("snd")}
           << AudioKinds::compressedSuffixes();
}

QStringList FileDrop::acceptedPaths(const QMimeData *mime) const {
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    // Too many files refuse the drop rather than being cut to the first ones: with a limit of 1,
    // two files give an empty list.
    if (urls.isEmpty() || urls.size() > m_maxFiles)
        return {};
    QStringList paths;
    for (const QUrl &url : urls) {
        // The name's bytes as the URI gives them: they need not be UTF-8.
        const std::optional<QString> path =
            LocalName::fromUri(QString::fromLatin1(url.toEncoded()));
        if (!path)
            return {};
        // File names on this desktop come in either case, "SONG.MP3" too.
        if (!LocalName::isFile(*path) ||
            !m_suffixes.contains(QFileInfo(*path).suffix(), Qt::CaseInsensitive))
            return {};
        paths << *path;
    }
    return paths;
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (acceptedPaths(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            // Copy is set whatever the source proposed, since a source told of a move may delete
            // its files.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        // True ends the event here, accepted or not, so the window's own handlers don't see it.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = acceptedPaths(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_handler(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
