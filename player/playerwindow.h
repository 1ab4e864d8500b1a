#pragma once

#include "bindings.h"
#include "skinloader.h"
#include "skinpart.h"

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
class PlayerWindow : public QWidget, public SkinnedWindow {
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
    // Remembering between runs, offered in the window's menu; none in
    // windows made without it.
    void setRemembering(Remembering *remembering) { m_remembering = remembering; }
    Remembering *remembering() const { return m_remembering; }
    // The window's menu (right button, Menu key): every command of its
    // labels and a few more. A new one each time; it deletes itself once
    // closed.
    class QMenu *contextMenu();

    QWidget *skinPart(SkinPart part) const override;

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
    void volumeChanged(int value);        // the volume bar moved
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
    CurrentSongTags &tags();

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> m_mediaPlayer;
    std::unique_ptr<CommonDialog> m_openDialog; // Open dialog; its file name is the current file
    std::unique_ptr<CommonDialog> m_skinDialog; // skin-open dialog
    float m_knobLeft = 98;
    std::unique_ptr<CurrentSongTags> m_tags;   // the tag tick and "ID3 Tags"
    std::unique_ptr<SongInfoCache> m_songInfo; // the current file's rich tags
    QPointer<TagWindow> m_tagWindow;           // gone once its "X" discarded it
    QPointer<PlaylistEditor> m_playlistEditor; // likewise
    KnobSeek *m_knobSeek = nullptr;
    Remembering *m_remembering = nullptr;

    PictureBox *m_face = nullptr;
    QLabel *m_titleLabel = nullptr; // title "Kovra"
    DragLabel *m_dragLabel = nullptr;
    ClickLabel *m_minimiseLabel = nullptr; // "_"
    ClickLabel *m_aboutLabel = nullptr;
    ClickLabel *m_exitLabel = nullptr;     // "X"
    ClickLabel *m_versionLabel = nullptr;  // version "2.2b"
    ClickLabel *m_openLabel = nullptr;     // "Open"
    ClickLabel *m_playLabel = nullptr;     // "Play"
    ClickLabel *m_stopLabel = nullptr;     // "Stop"
    ClickLabel *m_pauseLabel = nullptr;    // "Pause"
    ClickLabel *m_resumeLabel = nullptr;   // "Resume"
    ClickLabel *m_loopLabel = nullptr;     // loop state, "No Loop" / "Loop"
    ClickLabel *m_tagsLabel = nullptr;     // "ID3 Tags"
    Shape *m_displayFrame = nullptr;       // frame round the volume and play time
    QLabel *m_volumeCaption = nullptr;     // "V O L U M E"
    Line *m_knobTrack = nullptr;           // knob track
    Line *m_knobTrackShadow = nullptr;     // line under the track
    QLabel *m_playTimeCaption = nullptr;   // "P L A Y T I M E"
    QLabel *m_counterLabel = nullptr;      // seconds counter
    ClickLabel *m_skinLabel = nullptr;     // "Skin"
    ClickLabel *m_playlistLabel = nullptr; // "Playlist Editor"
    QLabel *m_statusLabel = nullptr;       // status text
    QScrollBar *m_volumeBar = nullptr;     // volume, -50 to -1
    QPushButton *m_positionKnob = nullptr; // position knob

    QLabel *m_counterBuffer = nullptr; // hidden: the counter text before m_counterLabel shows it
    QLabel *m_fileSizeLabel = nullptr; // hidden "File Size"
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
