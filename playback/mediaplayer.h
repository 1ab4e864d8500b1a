#pragma once

#include "playstate.h"
#include "replaygain.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The media player control as the windows use it. Commands return at once
// and are carried out in the order given; each one's outcome comes back on
// the thread that made the player, as the `then` it was given (true when it
// was carried out) and as the typed signals below. A handler that follows
// a failure mode of its own (stop silently, skip the step) goes on in its
// `then`. The getters are cheap reads of what the player last published.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using Outcome = std::function<void(bool done)>;

    ~MediaPlayer() override = default;

    // Opens the file (one, or a .m3u playlist's entries) or an http(s)
    // stream; once `then` hears of it, its length can be read. A missing or
    // undecodable file fails within a few seconds, a stream that cannot be
    // reached within 15. openFailed also tells of a stream lost while it
    // played, once it could not be reached again.
    virtual void setFileName(const QString &fileName, Outcome then = {}) = 0;
    virtual void play(Outcome then = {}) = 0; // after a pause, goes on from there
    virtual void pause(Outcome then = {}) = 0;
    virtual void stop(Outcome then = {}) = 0;
    virtual void setPosition(double seconds, Outcome then = {}) = 0;
    // Makes the entry after (before) the current one of the open playlist
    // the current one, stopped at its start; fails, with nothing changed,
    // when there is none.
    virtual void next(Outcome then = {}) = 0;
    virtual void previous(Outcome then = {}) = 0;
    // 1 plays once, n plays n times in all, PlayCount::Forever repeats for
    // the whole run. False (and nothing sent) for a count below 1.
    virtual bool setPlayCount(qint32 count) = 0;
    // Hundredths of a decibel: -500 is -5 dB; 0 is unity gain.
    virtual bool setVolume(qint32 volume) = 0;

    virtual std::optional<double> position() = 0; // seconds
    virtual std::optional<double> duration() = 0; // seconds, of the open file
    virtual std::optional<PlayState> playState() = 0;
    // Whether setPosition can move within the open file (false with none).
    virtual bool canSeek() = 0;
    // Within an opened playlist: whether an entry that can be played comes
    // after (or before) the current one. Always false for a single file.
    virtual bool hasNext() = 0;
    virtual bool hasPrevious() = 0;
    // The entry of the open playlist that is current, or the open file
    // itself; empty with nothing open.
    virtual QString currentEntry() = 0;
    // What an internet stream last said of itself: the title it sends (often
    // "Artist - Title") and the station's name; empty for files.
    struct StreamTags {
        QString title;
        QString station;
        bool operator==(const StreamTags &other) const {
            return title == other.title && station == other.station;
        }
    };
    virtual StreamTags streamTags() { return {}; }

    // ReplayGain and the equalizer; heard at once, within the entry playing
    // (not queued behind the commands).
    virtual void setAudioFilters(const AudioFilterSettings &) {}
    // While the user tunes them (their window is shown), a change of the
    // filters is heard sooner, for some more playing CPU.
    virtual void setTuningFilters(bool /*tuning*/) {}
    // The order of a playlist's entries: shuffled (a new order each time
    // round, the entry playing first) and round again after the last; carried out in
    // order with the commands, then hasNext() and hasPrevious() follow it.
    virtual void setPlayOrder(bool /*shuffle*/, bool /*repeat*/) {}

signals:
    void opened(const QString &entry);
    void openFailed(const QString &fileName, const QString &reason);
    void stateChanged(PlayState state);
    void entryChanged(const QString &entry); // empty once nothing is open
    void seekableChanged(bool seekable);
    void lengthKnown(double seconds);
    // A seek was carried out: playback goes on from `seconds`.
    void positionJumped(double seconds);
    // A stream's title or station name changed (streamTags()).
    void streamTagsChanged();
};
