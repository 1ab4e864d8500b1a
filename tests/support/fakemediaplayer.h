#pragma once

#include "mediaplayer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

// In-memory media player for window tests. Every call is recorded with its
// arguments in the shared State, which outlives the instance (a window that
// is discarded and made again gets the same State from FakeBindings).
class FakeMediaPlayer : public MediaPlayer {
public:
    struct State {
        QStringList calls;  // e.g. "setFileName(/a.mp3)", "play()", "setVolume(-500)"
        QSet<QString> fail; // operation names that fail: "play", "position", ...
        double position = 0;
        double duration = 0;
        qint32 playState = NoFile;
        QHash<QString, double> durations; // setFileName(name) sets duration from here
        QString fileName;
        qint32 volume = 0;
        qint32 playCount = 1;
        bool seekable = true;
        // The open playlist's entries as the player sees them: true for one
        // that can be played. Empty for a single file.
        QList<bool> entries;
        int entry = 0; // the current one
        AudioFilterSettings filters;
    };

    explicit FakeMediaPlayer(std::shared_ptr<State> state);

    bool setFileName(const QString &fileName) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    std::optional<double> position() override;
    bool setPosition(double seconds) override;
    std::optional<double> duration() override;
    bool setPlayCount(qint32 count) override;
    bool setVolume(qint32 volume) override;
    std::optional<qint32> playState() override;
    bool canSeek() override;
    bool hasNext() override;
    bool hasPrevious() override;
    bool next() override;
    bool previous() override;
    QString currentEntry() override;
    void setAudioFilters(const AudioFilterSettings &settings) override;
    void setPlayOrder(bool shuffle, bool repeat) override;

    State &state() { return *m_state; }

private:
    bool record(const QString &op, const QString &args = QString());
    std::optional<int> neighbour(int direction) const;
    bool step(const QString &op, int direction);
    std::shared_ptr<State> m_state;
};
