#pragma once

#include "replaygain.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The media player control as the windows use it. Every operation reports
// failure to its caller (false or no value), so that each handler can follow
// its own failure mode: stop silently, skip the step, or carry on.
class MediaPlayer {
public:
    // Values of playState().
    enum PlayState : qint32 {
        Stopped = 0,
        Paused = 1,
        Playing = 2,
        Opening = 3, // a file is still being opened or buffered
        NoFile = 6,
    };

    virtual ~MediaPlayer() = default;

    // Opens the file; returns only once its length can be read, and fails
    // (within a few seconds) for a missing or undecodable file.
    virtual bool setFileName(const QString &fileName) = 0;
    virtual bool play() = 0; // after a pause, goes on from the paused position
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual std::optional<double> position() = 0; // seconds
    virtual bool setPosition(double seconds) = 0;
    virtual std::optional<double> duration() = 0; // seconds, of the open file
    // 1 plays once, n plays n times in all, 9999999 repeats for the whole run.
    virtual bool setPlayCount(qint32 count) = 0;
    // Hundredths of a decibel: -500 is -5 dB; 0 is unity gain.
    virtual bool setVolume(qint32 volume) = 0;
    virtual std::optional<qint32> playState() = 0;

    // Whether setPosition can move within the open file (false with none).
    virtual bool canSeek() = 0;
    // Within an opened playlist: whether an entry that can be played comes
    // after (or before) the current one. Always false for a single file.
    virtual bool hasNext() = 0;
    virtual bool hasPrevious() = 0;
    // Makes that entry the current one, stopped at its start; false, with
    // nothing changed, when there is none.
    virtual bool next() = 0;
    virtual bool previous() = 0;
    // The entry of the open playlist that is current, or the open file
    // itself; empty with nothing open.
    virtual QString currentEntry() = 0;

    // ReplayGain and the equalizer; heard at once, within the entry playing.
    virtual void setAudioFilters(const AudioFilterSettings &) {}
    // The order of a playlist's entries: shuffled (a new order each time
    // round, the entry playing first) and round again after the last.
    virtual void setPlayOrder(bool /*shuffle*/, bool /*repeat*/) {}
};
