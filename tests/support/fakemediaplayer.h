#pragma once

#include "mediaplayer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

// In-memory media player for window tests. Every call is recorded with its
// arguments in the shared State, which outlives the instance (a window that
// is discarded and made again gets the same State from FakeBindings). A
// command's outcome is told at once, inside the call, unless the State
// holds outcomes back: then they wait in order until deliver().
class FakeMediaPlayer : public MediaPlayer {
public:
    struct State {
        QStringList calls;  // e.g. "setFileName(/a.mp3)", "play()", "setVolume(-500)"
        QSet<QString> fail; // operation names that fail: "play", "position", ...
        double position = 0;
        double duration = 0;
        PlayState playState = PlayState::NoFile;
        QHash<QString, double> durations; // setFileName(name) sets duration from here
        QString fileName;
        qint32 volume = 0;
        qint32 playCount = 1;
        bool seekable = true;
        // The open playlist's entries as the player sees them: true for one
        // that can be played. Empty for a single file.
        QList<bool> entries;
        int entry = 0; // the current one
        // Their files, when a test names them; else "list.m3u#1" and so on.
        QStringList entryFiles;
        StreamTags streamTags; // what a stream said of itself
        bool holdOutcomes = false;
        QList<std::function<void()>> heldOutcomes;
        AudioFilterSettings filters;
        bool tuningFilters = false;
    };

    explicit FakeMediaPlayer(std::shared_ptr<State> state);

    void setFileName(const QString &fileName, Outcome then = {}) override;
    void play(Outcome then = {}) override;
    void pause(Outcome then = {}) override;
    void stop(Outcome then = {}) override;
    void setPosition(double seconds, Outcome then = {}) override;
    void next(Outcome then = {}) override;
    void previous(Outcome then = {}) override;
    bool setPlayCount(qint32 count) override;
    bool setVolume(qint32 volume) override;
    std::optional<double> position() override;
    std::optional<double> duration() override;
    std::optional<PlayState> playState() override;
    bool canSeek() override;
    bool hasNext() override;
    bool hasPrevious() override;
    QString currentEntry() override;
    StreamTags streamTags() override { return m_state->streamTags; }
    void setAudioFilters(const AudioFilterSettings &settings) override;
    void setTuningFilters(bool tuning) override;
    void setPlayOrder(bool shuffle, bool repeat) override;

    State &state() { return *m_state; }
    // Tells the outcomes held back so far, in order.
    void deliver();

private:
    bool record(const QString &op, const QString &args = QString());
    std::optional<int> neighbour(int direction) const;
    bool step(const QString &op, int direction);
    void tell(const Outcome &then, bool ok);
    std::shared_ptr<State> m_state;
};
