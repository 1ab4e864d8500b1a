#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// What the desktop's media controls see of the player window and may do with
// it. Commands run the window's own label handlers, so a remote Play is the
// same click as one on "Play".
class MediaControl {
public:
    struct Track {
        QString file; // the current file; empty before any was chosen
        QString title;
        QString artist;
        QString album;
        std::optional<double> length; // seconds, when the player knows it
    };

    virtual ~MediaControl() = default;

    virtual std::optional<qint32> playState() = 0; // MediaPlayer::PlayState
    virtual Track track() = 0;
    virtual std::optional<double> position() = 0; // seconds
    virtual int volume() = 0;                     // the volume scroll bar, -50 to -1

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void openFile(const QString &path) = 0; // as a confirmed Open of that file
    virtual void raise() = 0;
    virtual void quit() = 0;
};
