#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// Lets files from the desktop's file manager be dropped on a window. A drop
// is taken only when every item is a local file of one of the given kinds
// and there are no more than maxFiles of them; the window then gets their
// paths, in the order they were dragged.
class FileDrop : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QStringList &paths)>;

    FileDrop(QWidget *window, QStringList suffixes, int maxFiles, Handler handler);

    // The paths of a drop this window takes, or none.
    QStringList acceptedPaths(const QMimeData *mime) const;

    // The kinds the player window's Open offers, playlists among them.
    static QStringList playerSuffixes();
    // The audio kinds alone, for songs in a playlist.
    static QStringList songSuffixes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QStringList m_suffixes;
    int m_maxFiles;
    Handler m_handler;
};
