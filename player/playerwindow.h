#pragma once

#include "bindings.h"
#include "nowplaying.h"
#include "skinloader.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class SongInfoCache;
struct SongInfo;

namespace kovra {

class ClickLabel;
class CurrentSongTags;
class DragLabel;
class TagWindow;
class PlaylistEditor;
class KnobSeek;
class Line;
class Remembering;
class PictureBox;
class Shape;

// Kovra's player window: a borderless window whose face and outline come
// from the skin picture, with transparent labels on it as buttons, the
// volume bar, the position knob and the three timers that follow playback.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlayerWindow(Bindings &bindings, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // The current file: the file name of the Open dialog, its one record.
    QString currentFile() const;
    Bindings &bindings() { return m_bindings; }
    // The tag window, made hidden when there is none and `create` is set.
    TagWindow *tagWindow(bool create = true);
    // The playlist editor, made hidden when there is none and `create` is set.
    PlaylistEditor *playlistEditor(bool create = true);
    MediaPlayer &mediaPlayer() { return *m_mediaPlayer; }
    CommonDialog &openDialog() { return *m_openDialog; }
    CommonDialog &skinDialog() { return *m_skinDialog; }
    // Open's steps 3 and 4 for a file chosen without the dialog (dropped on
    // the window or opened by the desktop): it becomes the current file.
    void openFile(const QString &path);

    // What the tag tick last put in the hidden tag fields.
    struct ShownTag {
        QString title;
        QString artist;
        QString album;
    };
    ShownTag shownTag() const;
    // The song being heard: the open file, or the playlist entry playing,
    // each with its own tags only.
    NowPlaying::Song nowPlaying() const;
    // What the current file's rich tags say, as the tag tick last read them,
    // and its cover's file; untagged and empty while the tick has not yet
    // seen the current file.
    const SongInfo &songInfo() const;
    QString coverFile() const;
    // The volume bar's value, -50 to -1; stepVolume moves it by that many
    // steps as its arrow buttons do.
    int volume() const;
    void stepVolume(int steps);
    // The displays the desktop describes to screen readers, and the status
    // tick it follows.
    QWidget *statusDisplay() const;
    QWidget *counterDisplay() const;
    QTimer *statusTimer() const { return m_statusTimer; }

    // Puts a new picture on the face, then takes its size and its outline.
    void setSkinPicture(const QImage &picture);
    // The knob's left edge as last computed, before rounding to a pixel.
    float knobLeft() const { return m_knobLeft; }

    // Moves playback to that many seconds, held within the song; nothing
    // happens (false) while the open file cannot seek or has no length.
    // seeked() follows every seek.
    bool seekTo(double seconds);
    // The loop label reads "Loop".
    bool looping() const;
    // Loads a skin file as "Skin" does once its dialog gave that file, but
    // only when all of it can be applied: a file or picture that is gone
    // leaves the window as it is. Without a message either way.
    bool loadSkinFile(const QString &path);
    // Back to the skin Kovra starts with: the built-in picture, its size and
    // outline, and the design colours of every window restyled since.
    void restoreBuiltInSkin();
    // Remembering between runs, offered in the window's menu; none in
    // windows made without it.
    void setRemembering(Remembering *remembering) { m_remembering = remembering; }
    Remembering *remembering() const { return m_remembering; }
    // The window's menu (right button, Menu key): every command of its
    // labels and a few more. A new one each time; it deletes itself once
    // closed.
    class QMenu *contextMenu();

    // The picture the window starts with.
    static QImage builtInPicture();

public slots:
    void open();               // Open
    void play();               // Play
    void resume();             // Resume
    void pause();              // Pause
    void stop();               // Stop
    void toggleLoop();         // loop toggle
    void minimise();           // minimise
    void showAbout();          // about box
    void quit();               // exit
    void quitFromVersion();    // exit, on the version label
    void showTags();           // ID3 Tags
    void showPlaylistEditor(); // Playlist Editor
    void loadSkin();           // Skin

    // The volume bar's events; each sends the volume.
    void onVolumeChange();
    void onVolumeScroll();
    void onVolumeFocusIn();
    void onVolumeFocusOut();
    void onVolumeKeyDown();
    void onVolumeKeyPress();
    void onVolumeKeyUp();
    void onVolumeDragDrop();
    void onVolumeDragOver();

    void onPositionTick(); // position tick
    void onStatusTick();   // status tick
    void onTagTick();      // tag tick

    // Within an opened playlist: the entry after (before) the current one
    // that can be played; it plays if the window was playing, and waits at
    // its start otherwise. Nothing happens when there is none.
    void nextEntry();
    void previousEntry();

signals:
    void seeked();
    void skinLoaded(const QString &file); // a skin load that did every step
    void builtInSkinRestored();
    void volumeChanged(int value); // the volume bar moved
    void loopChanged(bool looping);
    void moved(QPoint position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void takeFirstShape();
    void buildFace();
    void buildHiddenMembers();
    void startTimers();
    void applyRegion();
    void sendVolume();
    void startPlayback();
    void endProgram();
    void stepEntry(bool (MediaPlayer::*step)());
    SkinLoader::Target skinTarget();
    // A window a skin restyles; the tag window and the editor are made
    // (hidden) when `create` is set and there is none.
    QWidget *skinWindow(SkinLoader::Window window, bool create);
    CurrentSongTags &tags();

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> m_mediaPlayer;
    std::unique_ptr<CommonDialog> m_openDialog; // Open dialog; its file name is the current file
    std::unique_ptr<CommonDialog> m_skinDialog; // skin-open dialog
    float m_knobLeft = 98;
    std::unique_ptr<CurrentSongTags> m_tags;   // the tag tick and "ID3 Tags"
    std::unique_ptr<SongInfoCache> m_songInfo; // the current file's rich tags
    std::unique_ptr<NowPlaying> m_nowPlaying;  // the playlist entry's, while one plays
    QPointer<TagWindow> m_tagWindow;           // gone once its "X" discarded it
    QPointer<PlaylistEditor> m_playlistEditor; // likewise
    KnobSeek *m_knobSeek = nullptr;
    Remembering *m_remembering = nullptr;
    QString m_lastSkinFile; // loaded last in this run; the Skin dialog starts beside it

    PictureBox *m_face.face = nullptr;
    QLabel *m_face.titleLabel = nullptr; // title "Kovra"
    DragLabel *m_face.dragLabel = nullptr;
    ClickLabel *m_face.minimiseLabel = nullptr; // "_"
    ClickLabel *m_face.aboutLabel = nullptr;
    ClickLabel *m_face.exitLabel = nullptr;     // "X"
    ClickLabel *m_face.versionLabel = nullptr;  // version "2.2b"
    ClickLabel *m_face.openLabel = nullptr;     // "Open"
    ClickLabel *m_face.playLabel = nullptr;     // "Play"
    ClickLabel *m_face.stopLabel = nullptr;     // "Stop"
    ClickLabel *m_face.pauseLabel = nullptr;    // "Pause"
    ClickLabel *m_face.resumeLabel = nullptr;   // "Resume"
    ClickLabel *m_face.loopLabel = nullptr;     // loop state, "No Loop" / "Loop"
    ClickLabel *m_face.tagsLabel = nullptr;     // "ID3 Tags"
    Shape *m_face.displayFrame = nullptr;       // frame round the volume and play time
    QLabel *m_face.volumeCaption = nullptr;     // "V O L U M E"
    Line *m_face.knobTrack = nullptr;           // knob track
    Line *m_face.knobTrackShadow = nullptr;     // line under the track
    QLabel *m_face.playTimeCaption = nullptr;   // "P L A Y T I M E"
    QLabel *m_face.counterLabel = nullptr;      // seconds counter
    ClickLabel *m_face.skinLabel = nullptr;     // "Skin"
    ClickLabel *m_face.playlistLabel = nullptr; // "Playlist Editor"
    QLabel *m_face.statusLabel = nullptr;       // status text
    QScrollBar *m_face.volumeBar = nullptr;     // volume, -50 to -1
    QPushButton *m_face.positionKnob = nullptr; // position knob

    QLabel *m_face.counterBuffer =
        nullptr; // hidden: the counter text before m_face.counterLabel shows it
    QLabel *m_face.fileSizeLabel = nullptr; // hidden "File Size"
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtArtist = nullptr;
    QLineEdit *txtAlbum = nullptr;
    QLineEdit *txtYear = nullptr;
    QLineEdit *txtComment = nullptr;
    QLineEdit *txtGenreCode = nullptr;
    QComboBox *m_genreList = nullptr;
    QPlainTextEdit *m_skinBuffer = nullptr; // skin file buffer

    QTimer *m_positionTimer = nullptr;
    QTimer *m_statusTimer = nullptr;
    QTimer *m_tagTimer = nullptr;
};

} // namespace kovra
