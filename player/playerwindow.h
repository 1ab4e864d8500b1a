#pragma once

#include "bindings.h"
#include "currentsong.h"
#include "nowplaying.h"
#include "playercommands.h"
#include "playerface.h"
#include "playerskin.h"
#include "sidewindows.h"
#include "skinloader.h"
#include "skinpart.h"
#include "songtag.h"

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>

class QMenu;
class QTimer;

namespace kovra {

class EqualizerWindow;
class SoundSettings;
class KnobSeek;
class PlayerStatus;
class PlaylistEditor;
class Remembering;
class TagWindow;

// Kovra's player window: a borderless window whose face and outline come
// from the skin picture, with transparent labels on it as buttons, the
// volume bar, the position knob and the three timers that follow playback.
// Its commands are one registry that the labels, the menu, the keys and the
// desktop all run.
class PlayerWindow : public QWidget, public SkinnedWindow {
    Q_OBJECT
public:
    explicit PlayerWindow(Bindings &bindings, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // The current file: the file name of the Open dialog, its one record.
    QString currentFile() const;
    Bindings &bindings() { return m_bindings; }
    PlayerCommands &commands() { return *m_commands; }
    // The tag window, made hidden when there is none and `create` is set.
    TagWindow *tagWindow(bool create = true) { return m_side.tagWindow(create); }
    // The playlist editor, made hidden when there is none and `create` is set.
    PlaylistEditor *playlistEditor(bool create = true) { return m_side.playlistEditor(create); }
    MediaPlayer &mediaPlayer() { return *m_mediaPlayer; }
    // ReplayGain, the equalizer and the playlist's order, as chosen.
    SoundSettings &sound() { return *m_sound; }
    // The "Equalizer" window, shown (made first when there is none) in the
    // tag window's colours.
    EqualizerWindow *showEqualizer();
    CommonDialog &openDialog() { return *m_openDialog; }
    CommonDialog &skinDialog() { return *m_skinDialog; }
    // Open's steps 3 and 4 for a file chosen without the dialog (dropped on
    // the window or opened by the desktop): it becomes the current file.
    void openFile(const QString &path);

    // The current song's ID3v1 tag, as the tag tick or "ID3 Tags" last set it.
    const SongTag &songTag() const { return m_song.tag(); }
    SongTag &songTag() { return m_song.tag(); }
    // The song being heard: the open file, or the playlist entry playing,
    // each with its own tags only.
    NowPlaying::Song nowPlaying() const { return m_song.song(); }
    // What the current file's rich tags say, as the tag tick last read them,
    // and its cover's file; untagged and empty while the tick has not yet
    // seen the current file.
    const SongInfo &songInfo() const { return m_song.info(); }
    QString coverFile() const { return m_song.coverFile(); }
    const CurrentSong &currentSong() const { return m_song; }
    // The volume bar's value, -50 to -1; stepVolume moves it by that many
    // steps as its arrow buttons do.
    int volume() const;
    void stepVolume(int steps);
    // The displays the desktop describes to screen readers, and the status
    // tick it follows.
    QWidget *statusDisplay() const { return m_face.statusLabel; }
    QWidget *counterDisplay() const { return m_face.counterLabel; }
    QTimer *statusTimer() const { return m_statusTimer; }
    // The position and tag ticks' timers.
    QTimer *positionTimer() const { return m_positionTimer; }
    QTimer *tagTimer() const { return m_tagTimer; }

    // Puts a new picture on the face, then takes its size and its outline.
    void setSkinPicture(const QImage &picture);
    // The knob's left edge as last computed, before rounding to a pixel.
    float knobLeft() const;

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
    // labels and a few more, each with its key. A new one each time; it
    // deletes itself once closed.
    QMenu *contextMenu();

    QWidget *skinPart(SkinPart part) const override { return m_face.part(part); }

    // The picture the window starts with.
    static QImage builtInPicture() { return PlayerFace::builtInPicture(); }

public slots:
    void open();
    void play();
    void resume();
    void pause();
    void stop();
    void toggleLoop();
    void minimise();
    void showAbout();
    // Has a listening screen reader say the status and where the song is.
    void tellStatus();
    void quit();
    void showTags();           // "ID3 Tags"
    void showPlaylistEditor(); // modeless; a shown one stays as it is
    void loadSkin();
    // Within an opened playlist: the entry after (before) the current one
    // that can be played; it plays if the window was playing, and waits at
    // its start otherwise. Nothing happens when there is none.
    void nextEntry();
    void previousEntry();
    // "Open Location...": asks for a stream's address (the last few offered)
    // and plays it as Open plays a file; the dialog does not hold the window.
    void openLocation();
    // The current file is a stream's address, or plays one as its entry.
    bool playingStream() const;
    // Shows why a stream did not play (files fail silently).
    void streamFailed(const QString &address, const QString &reason);

    // The timers' ticks: the knob and counter, the status and caption, the
    // tags.
    void onPositionTick();
    void onStatusTick();
    void onTagTick();

signals:
    void seeked();
    void skinLoaded(const QString &file); // a skin load that did every step
    void builtInSkinRestored();
    void volumeChanged(int value); // the volume bar moved
    void loopChanged(bool looping);
    void moved(QPoint position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void connectParts();
    void startTimers();
    void applyRegion();
    // Every event of the volume bar (change, scroll, focus, keys, drags)
    // sends its volume.
    void onVolumeEvent();
    void startPlayback();
    void stepEntry(void (MediaPlayer::*step)(MediaPlayer::Outcome));

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> m_mediaPlayer;
    std::unique_ptr<CommonDialog> m_openDialog; // its file name is the current file
    std::unique_ptr<CommonDialog> m_skinDialog;
    PlayerCommands *m_commands = nullptr;
    PlayerFace m_face;
    PlayerSkin m_skin;
    SideWindows m_side;
    CurrentSong m_song;
    QStringList m_recentAddresses; // of Open Location, for this run only
    KnobSeek *m_knobSeek = nullptr;
    std::unique_ptr<PlayerStatus> m_status; // the knob, the counter, the status and caption
    Remembering *m_remembering = nullptr;
    SoundSettings *m_sound = nullptr;
    QTimer *m_positionTimer = nullptr;
    QTimer *m_statusTimer = nullptr;
    QTimer *m_tagTimer = nullptr;
};

} // namespace kovra
