#pragma once

#include "skinpart.h"
#include <QStringList>

#include <QWidget>
#include <memory>

class CommonDialog;
class MediaPlayer;
class QLineEdit;
class QListWidget;

namespace kovra {

class Bindings;
class ClickLabel;
class DragLabel;
class Shape;

// The playlist editor: builds an extended M3U playlist one song at a time in
// its list, loads a playlist file into the list and saves the list. The list
// is the playlist, line for line as in the file. "X" closes and deletes the
// window, as Escape does; the player window makes a new one on the next
// use. In the list, Delete is "Rem Song" and Return plays the entry.
class PlaylistEditor : public QWidget, public SkinnedWindow {
    Q_OBJECT
public:
    explicit PlaylistEditor(Bindings &bindings, QWidget *parent = nullptr);
    ~PlaylistEditor() override;

    QStringList lines() const;
    // Songs dropped on the window, added as Add m_songDialog adds one.
    void addDroppedSongs(const QStringList &paths);
    // The hidden line "Rem Song" puts the chosen line's text in; no screen
    // reader or user sees it, so tests reach it here.
    const QLineEdit *selectedLine() const { return m_selectedLine; }

    QWidget *skinPart(SkinPart part) const override;

public slots:
    void newPlaylist(); // "New"
    void load();        // "Load"
    void save();        // "Save"
    void addSong();     // "Add Song"
    void removeSong();  // "Rem Song"
    void closeWindow(); // "X"
    void minimise();    // "_"

signals:
    // Return on a song's line in the list: that song's file, to be played.
    void entryChosen(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseEntry();
    void replaceLines(const QStringList &lines);
    void appendLine(const QString &line);
    bool readyForSongs();
    void addSongFile(const QString &path);
    QString richTitle(const QString &path);
    void appendSong(const QString &path, QString title);

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> m_songMeter;       // measures the songs' lengths
    std::unique_ptr<CommonDialog> m_songDialog;     // the song dialog of "Add Song"
    std::unique_ptr<CommonDialog> m_playlistDialog; // the playlist dialog of "Load" and "Save"

    Shape *m_frame; // frame and fill behind everything
    DragLabel *m_dragLabel;
    ClickLabel *m_minimiseLabel;   // minimise
    ClickLabel *m_closeLabel;      // close
    QListWidget *m_songList;       // the playlist
    ClickLabel *m_newLabel;        // "New"
    ClickLabel *m_loadLabel;       // "Load"
    ClickLabel *m_saveLabel;       // "Save"
    ClickLabel *m_addSongLabel;    // "Add Song"
    ClickLabel *m_removeSongLabel; // "Rem Song"
    QLineEdit *m_selectedLine;     // hidden; holds the line "Rem Song" works on
};

} // namespace kovra
