#include "playsequence.h"

void PlaySequence::reset(const QStringList &entries) {
    std::lock_guard lock(m_mutex);
    m_entries = entries;
    m_current = Slot();
    m_queued.clear();
}

QStringList PlaySequence::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QString PlaySequence::entry(int index) const {
    std::lock_guard lock(m_mutex);
    return m_entries.value(index);
}

void PlaySequence::setPlayCount(qint32 count) {
    std::lock_guard lock(m_mutex);
    m_playCount = count;
}

void PlaySequence::restart(int index) {
    std::lock_guard lock(m_mutex);
    m_current = Slot{index, 0};
    m_queued.clear();
}

PlaySequence::Slot PlaySequence::current() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

bool PlaySequence::hasQueued() const {
    std::lock_guard lock(m_mutex);
    return !m_queued.empty();
}

std::optional<PlaySequence::Slot> PlaySequence::following(Slot from, const Usable &usable) const {
    std::lock_guard lock(m_mutex);
    return followingLocked(from, usable);
}

std::optional<PlaySequence::Slot> PlaySequence::followingLocked(Slot from,
                                                                const Usable &usable) const {
    const int count = int(m_entries.size());
    for (int i = from.index + 1; i < count; ++i)
        if (usable(m_entries[i]))
            return Slot{i, from.pass};
    const bool passesLeft = m_playCount >= Forever || from.pass + 1 < m_playCount;
    if (!passesLeft)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (usable(m_entries[i]))
            return Slot{i, from.pass + 1};
    return std::nullopt;
}

std::optional<int> PlaySequence::queueNext(const Usable &usable,
                                           const std::function<bool(int index)> &wanted) {
    std::lock_guard lock(m_mutex);
    const Slot from = m_queued.empty() ? m_current : m_queued.back();
    const std::optional<Slot> next = followingLocked(from, usable);
    if (!next || (wanted && !wanted(next->index)))
        return std::nullopt;
    m_queued.push_back(*next);
    return next->index;
}

bool PlaySequence::startQueued() {
    std::lock_guard lock(m_mutex);
    if (m_queued.empty())
        return false;
    m_current = m_queued.front();
    m_queued.pop_front();
    return true;
}

PlaySequence::Slot PlaySequence::takeFailed() {
    std::lock_guard lock(m_mutex);
    const Slot failed = m_queued.empty() ? m_current : m_queued.front();
    m_queued.clear();
    return failed;
}

void PlaySequence::setCurrent(Slot slot) {
    std::lock_guard lock(m_mutex);
    m_current = slot;
    m_queued.clear();
}
