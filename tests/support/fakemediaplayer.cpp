/*
 * Acts as a media player on nothing but the shared State. A command is first recorded, then either
 * fails by its name in `fail` or changes the State, and last tells its outcome through tell().
 * Outcomes run inside the command or, when held, wait for deliver(). The queries for position,
 * duration and state can fail by name too but leave no record.
 */
#include "fakemediaplayer.h"

FakeMediaPlayer::FakeMediaPlayer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

// The call is recorded even when it is set to fail; false tells the caller to leave the rest of
// the State alone.
bool FakeMediaPlayer::record(const QString &op, const QString &args) {
    m_state->calls << QStringLiteral("%1(%2)").arg(op, args);
    return !m_state->fail.contains(op);
}

void FakeMediaPlayer::tell(const Outcome &then, bool ok) {
    if (!then)
        return;
    // The outcome is captured by value, since the reference is no longer good once the command has
    // returned.
    if (m_state->holdOutcomes)
        m_state->heldOutcomes << [then, ok] { then(ok); };
    else
        then(ok);
}

void FakeMediaPlayer::deliver() {
    // The list is emptied before the outcomes run. One that gives another command while outcomes
    // are still held adds to the new list, not to the one being walked, and waits for the next
    // deliver().
    const QList<std::function<void()>> held = std::exchange(m_state->heldOutcomes, {});
    for (const auto &outcome : held)
        outcome();
}

void FakeMediaPlayer::setFileName(const QString &fileName, Outcome then) {
    // A failed open keeps the former file, position and state.
    if (!record(QStringLiteral("setFileName"), fileName))
        return tell(then, false);
    m_state->fileName = fileName;
    m_state->position = 0;
    m_state->entry = 0;
    // A file with no duration listed keeps whatever duration the State had.
    if (m_state->durations.contains(fileName))
        m_state->duration = m_state->durations.value(fileName);
    m_state->playState = PlayState::Stopped;
    // Told last, so an outcome that asks the player sees the new file already.
    tell(then, true);
}

void FakeMediaPlayer::play(Outcome then) {
    if (!record(QStringLiteral("play")))
        return tell(then, false);
    m_state->playState = PlayState::Playing;
    tell(then, true);
}

void FakeMediaPlayer::pause(Outcome then) {
    if (!record(QStringLiteral("pause")))
        return tell(then, false);
    m_state->playState = PlayState::Paused;
    tell(then, true);
}

void FakeMediaPlayer::stop(Outcome then) {
    if (!record(QStringLiteral("stop")))
        return tell(then, false);
    m_state->playState = PlayState::Stopped;
    tell(then, true);
}

std::optional<double> FakeMediaPlayer::position() {
    if (m_state->fail.contains(QStringLiteral("position")))
        return std::nullopt;
    return m_state->position;
}

void FakeMediaPlayer::setPosition(double seconds, Outcome then) {
    // number() keeps six significant digits, so 1234.567 is recorded as "setPosition(1234.57)"
    // while the State gets the full value.
    if (!record(QStringLiteral("setPosition"), QString::number(seconds)))
        return tell(then, false);
    m_state->position = seconds;
    // The jump is signalled at once, ahead of the outcome, even when outcomes are held.
    emit positionJumped(seconds);
    tell(then, true);
}

std::optional<double> FakeMediaPlayer::duration() {
    if (m_state->fail.contains(QStringLiteral("duration")))
        return std::nullopt;
    return m_state->duration;
}

bool FakeMediaPlayer::setPlayCount(qint32 count) {
    if (!record(QStringLiteral("setPlayCount"), QString::number(count)))
        return false;
    m_state->playCount = count;
    return true;
}

bool FakeMediaPlayer::setVolume(qint32 volume) {
    if (!record(QStringLiteral("setVolume"), QString::number(volume)))
        return false;
    m_state->volume = volume;
    return true;
}

std::optional<PlayState> FakeMediaPlayer::playState() {
    if (m_state->fail.contains(QStringLiteral("playState")))
        return std::nullopt;
    return m_state->playState;
}

bool FakeMediaPlayer::canSeek() {
    return m_state->playState != PlayState::NoFile && m_state->seekable;
}

std::optional<int> FakeMediaPlayer::neighbour(int direction) const {
    // Skips entries that can't be played: with true, false, true and entry 2, direction -1 gives
    // 0. The direction must be 1 or -1, as 0 would never leave an unplayable entry. There is no
    // wrap at the ends, and a single file, with no entries, has no neighbour.
    for (int i = m_state->entry + direction; i >= 0 && i < m_state->entries.size(); i += direction)
        if (m_state->entries[i])
            return i;
    return std::nullopt;
}

bool FakeMediaPlayer::hasNext() {
    return neighbour(1).has_value();
}

bool FakeMediaPlayer::hasPrevious() {
    return neighbour(-1).has_value();
}

bool FakeMediaPlayer::step(const QString &op, int direction) {
    const std::optional<int> to = neighbour(direction);
    // record() comes first so that a step with nowhere to go is still listed: "next()" then,
    // against "next(2)" when entry 2 is the target.
    if (!record(op, to ? QString::number(*to) : QString()) || !to)
        return false;
    // A step leaves the new entry stopped at its start; the outcome may then call play().
    m_state->entry = *to;
    m_state->position = 0;
    m_state->playState = PlayState::Stopped;
    return true;
}

void FakeMediaPlayer::next(Outcome then) {
    tell(then, step(QStringLiteral("next"), 1));
}

void FakeMediaPlayer::previous(Outcome then) {
    tell(then, step(QStringLiteral("previous"), -1));
}

QString FakeMediaPlayer::currentEntry() {
    if (m_state->playState == PlayState::NoFile)
        return {};
    if (m_state->entries.isEmpty())
        return m_state->fileName;
    // A list of names shorter than the entries is allowed; the rest get the file name and index,
    // such as "list.m3u#1" for entry 1.
    if (m_state->entry < m_state->entryFiles.size())
        return m_state->entryFiles.at(m_state->entry);
    return m_state->fileName + QStringLiteral("#%1").arg(m_state->entry);
}

void FakeMediaPlayer::setAudioFilters(const AudioFilterSettings &settings) {
    // The result isn't used, so `fail` has no effect here. The settings are not in the call's
    // text; read them from `filters`.
    record(QStringLiteral("setAudioFilters"));
    m_state->filters = settings;
}

void FakeMediaPlayer::setTuningFilters(bool tuning) {
    record(QStringLiteral("setTuningFilters"),
           tuning ? QStringLiteral("true") : QStringLiteral("false"));
    m_state->tuningFilters = tuning;
}

void FakeMediaPlayer::setPlayOrder(bool shuffle, bool repeat) {
    // The order is only recorded, as "setPlayOrder(1, 0)" for shuffle without repeat; next() and
    // previous() don't follow it.
    record(QStringLiteral("setPlayOrder"), QStringLiteral("%1, %2").arg(shuffle).arg(repeat));
}
