#include "fakemediaplayer.h"

FakeMediaPlayer::FakeMediaPlayer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

bool FakeMediaPlayer::record(const QString &op, const QString &args) {
    m_state->calls << QStringLiteral("%1(%2)").arg(op, args);
    return !m_state->fail.contains(op);
}

bool FakeMediaPlayer::setFileName(const QString &fileName) {
    if (!record(QStringLiteral("setFileName"), fileName))
        return false;
    m_state->fileName = fileName;
    m_state->position = 0;
    m_state->entry = 0;
    if (m_state->durations.contains(fileName))
        m_state->duration = m_state->durations.value(fileName);
    m_state->playState = Stopped;
    return true;
}

bool FakeMediaPlayer::play() {
    if (!record(QStringLiteral("play")))
        return false;
    m_state->playState = Playing;
    return true;
}

bool FakeMediaPlayer::pause() {
    if (!record(QStringLiteral("pause")))
        return false;
    m_state->playState = Paused;
    return true;
}

bool FakeMediaPlayer::stop() {
    if (!record(QStringLiteral("stop")))
        return false;
    m_state->playState = Stopped;
    return true;
}

std::optional<double> FakeMediaPlayer::position() {
    if (m_state->fail.contains(QStringLiteral("position")))
        return std::nullopt;
    return m_state->position;
}

bool FakeMediaPlayer::setPosition(double seconds) {
    if (!record(QStringLiteral("setPosition"), QString::number(seconds)))
        return false;
    m_state->position = seconds;
    return true;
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

std::optional<qint32> FakeMediaPlayer::playState() {
    if (m_state->fail.contains(QStringLiteral("playState")))
        return std::nullopt;
    return m_state->playState;
}

bool FakeMediaPlayer::canSeek() {
    return m_state->playState != NoFile && m_state->seekable;
}

std::optional<int> FakeMediaPlayer::neighbour(int direction) const {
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
    if (!record(op, to ? QString::number(*to) : QString()) || !to)
        return false;
    m_state->entry = *to;
    m_state->position = 0;
    m_state->playState = Stopped;
    return true;
}

bool FakeMediaPlayer::next() {
    return step(QStringLiteral("next"), 1);
}

bool FakeMediaPlayer::previous() {
    return step(QStringLiteral("previous"), -1);
}

QString FakeMediaPlayer::currentEntry() {
    if (m_state->playState == NoFile)
        return {};
    if (m_state->entries.isEmpty())
        return m_state->fileName;
    return m_state->fileName + QStringLiteral("#%1").arg(m_state->entry);
}

void FakeMediaPlayer::setAudioFilters(const AudioFilterSettings &settings) {
    record(QStringLiteral("setAudioFilters"));
    m_state->filters = settings;
}

void FakeMediaPlayer::setPlayOrder(bool shuffle, bool repeat) {
    record(QStringLiteral("setPlayOrder"), QStringLiteral("%1, %2").arg(shuffle).arg(repeat));
}
