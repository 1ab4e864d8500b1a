#pragma once

#include "playstate.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// What the desktop (MPRIS, drops) sees of the player and may ask of
// it: a read-only view of the current track and the play state, and the
// player's commands. The player window answers with its own handlers, so a
// remote Play is the same command as a click on "Play" or its key.
class MediaControl {
public:
    struct Track {
        // The file heard: the current file, or the playlist entry playing;
        // empty before any was chosen. The tags are that file's own.
        QString file;
        QString title;
        QString artist;
        QString album;
        std::optional<double> length; // seconds, when the player knows it
        int trackNumber = 0;          // 0 when the tags give none
        QString coverFile;            // the front cover as a local file; empty without
    };

    virtual ~MediaControl() = default;

    virtual std::optional<PlayState> playState() = 0;
    virtual Track track() = 0;
    // The playlist entry that plays when the current file is a playlist,
    // otherwise empty; track() then describes that entry.
    virtual QString playlistEntry() = 0;
    virtual std::optional<double> position() = 0; // seconds
    virtual int volume() = 0;                     // the volume scroll bar, -50 to -1
    virtual bool looping() = 0;                   // the loop label reads "Loop"
    virtual bool canSeek() = 0;                   // a file that can seek is open
    // Within an opened playlist, an entry that can be played comes after
    // (before) the current one.
    virtual bool canGoNext() = 0;
    virtual bool canGoPrevious() = 0;

    virtual void open() = 0;                        // Open: its dialog, then the file
    virtual void openFile(const QString &path) = 0; // as a confirmed Open of that file
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void toggleLoop() = 0;
    // A playlist's order: shuffled, and round again after its last entry.
    virtual bool shuffle() { return false; }
    virtual void setShuffle(bool) {}
    virtual bool repeatPlaylist() { return false; }
    virtual void setRepeatPlaylist(bool) {}
    // Moves the volume bar by that many of its steps (negative: quieter),
    // stopping at its ends.
    virtual void stepVolume(int steps) = 0;
    // Moves playback to that position, held within the song; ignored while
    // the file cannot seek.
    virtual void seekTo(double seconds) = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void raise() = 0;
    virtual void quit() = 0;

    // Called after every seek, whoever asked for it (the knob, a key, the
    // desktop), for the desktop's Seeked signal.
    using SeekListener = std::function<void()>;
    virtual void setSeekListener(SeekListener listener) = 0;
    // Called as soon as the view changes on its own: the play state, the
    // track (a stream's title too), its length or whether it seeks. The desktop tells the bus then
    // rather than at its next snapshot.
    using ChangeListener = std::function<void()>;
    virtual void setChangeListener(ChangeListener listener) = 0;
};
