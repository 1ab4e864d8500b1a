#include "playsequence.h"

void PlaySequence::reset(const QStringList &entries) {
    std::lock_guard lock(m_mutex);
    ++m_changes;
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
    ++m_changes;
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
    QStringList entries;
    qint32 playCount = 1;
    {
        std::lock_guard lock(m_mutex);
        entries = m_entries;
        playCount = m_playCount;
    }
    return followingIn(entries, playCount, from, usable);
}

// The checks of `usable` may read files (and a file may hang): they are
// made on a copy of the entries, with no lock held.
std::optional<PlaySequence::Slot> PlaySequence::followingIn(const QStringList &entries,
                                                            qint32 playCount, Slot from,
                                                            const Usable &usable) {
    const int count = int(entries.size());
    for (int i = from.index + 1; i < count; ++i)
        if (usable(entries[i]))
            return Slot{i, from.pass};
    const bool passesLeft = playCount >= Forever || from.pass + 1 < playCount;
    if (!passesLeft)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (usable(entries[i]))
            return Slot{i, from.pass + 1};
    return std::nullopt;
}

std::optional<int> PlaySequence::queueNext(const Usable &usable,
                                           const std::function<bool(int index)> &wanted) {
    Slot from;
    QStringList entries;
    qint32 playCount = 1;
    unsigned changes = 0;
    {
        std::lock_guard lock(m_mutex);
        from = m_queued.empty() ? m_current : m_queued.back();
        entries = m_entries;
        playCount = m_playCount;
        changes = m_changes;
    }
    const std::optional<Slot> next = followingIn(entries, playCount, from, usable);
    if (!next || (wanted && !wanted(next->index)))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // What was current or queued changed during the checks: that slot
    // follows something that no longer comes before it.
    if (changes != m_changes)
        return std::nullopt;
    m_queued.push_back(*next);
    ++m_changes;
    return next->index;
}

bool PlaySequence::startQueued() {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    if (m_queued.empty())
        return false;
    m_current = m_queued.front();
    m_queued.pop_front();
    return true;
}

PlaySequence::Slot PlaySequence::takeFailed() {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    const Slot failed = m_queued.empty() ? m_current : m_queued.front();
    m_queued.clear();
    return failed;
}

void PlaySequence::setCurrent(Slot slot) {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    m_current = slot;
    m_queued.clear();
}
