/*
 * Keeps the current slot, a queue of slots due after it and the play order behind one mutex. Slots
 * normally enter the queue through queueNext and leave it through startQueued; a restart, a
 * failure or a newly set current slot empties it. Work that calls back into the caller is done on
 * copies without the lock, and a change counter tells queueNext whether its answer still holds.
 */
#include "playsequence.h"

#include <random>
#include <utility>

void PlaySequence::reset(const QStringList &entries) {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    m_entries = entries;
    m_current = Slot();
    m_queued.clear();
    m_order.reset(int(entries.size()), std::random_device()());
    // No entry is current yet, so the order cannot be anchored here; the first setCurrent does it,
    // unless restart comes first.
    m_anchorPending = true;
}

QStringList PlaySequence::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QString PlaySequence::entry(int index) const {
    std::lock_guard lock(m_mutex);
    // An index out of range, such as the -1 of an empty slot, gives an empty string.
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
    m_order.anchor({index, 0});
    m_anchorPending = false;
}

PlaySequence::Slot PlaySequence::current() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

bool PlaySequence::hasQueued() const {
    std::lock_guard lock(m_mutex);
    return !m_queued.empty();
}

std::optional<PlaySequence::Slot> PlaySequence::oldestQueued() const {
    std::lock_guard lock(m_mutex);
    if (m_queued.empty())
        return std::nullopt;
    return m_queued.front();
}

std::optional<PlaySequence::Slot> PlaySequence::following(Slot from, const Usable &usable) const {
    QStringList entries;
    qint32 playCount = 1;
    PlayOrder order;
    {
        std::lock_guard lock(m_mutex);
        entries = m_entries;
        playCount = m_playCount;
        order = m_order;
    }
    return followingIn(entries, playCount, order, from, usable);
}

// The checks of `usable` may read files (and a file may hang): they are
// made on a copy of the entries and the order, with no lock held.
std::optional<PlaySequence::Slot> PlaySequence::followingIn(const QStringList &entries,
                                                            qint32 playCount,
                                                            const PlayOrder &order, Slot from,
                                                            const Usable &usable) {
    // With a play count of 2, pass 0 has another to come (1 < 2) and pass 1 has none (2 < 2
    // fails). From Forever upwards the count is not compared at all.
    const bool passesLeft = playCount >= Forever || from.pass + 1 < playCount;
    const std::optional<PlayOrder::Step> next =
        order.after({from.index, from.pass}, passesLeft,
                    [&](int index) { return usable(entries.value(index)); });
    if (!next)
        return std::nullopt;
    return Slot{next->index, next->pass};
}

std::optional<int> PlaySequence::queueNext(const Usable &usable,
                                           const std::function<bool(int index)> &wanted) {
    Slot from;
    QStringList entries;
    qint32 playCount = 1;
    unsigned changes = 0;
    PlayOrder order;
    {
        std::lock_guard lock(m_mutex);
        // Continues from the end of the queue, so that several entries can be queued ahead of the
        // one playing.
        from = m_queued.empty() ? m_current : m_queued.back();
        entries = m_entries;
        playCount = m_playCount;
        changes = m_changes;
        order = m_order;
    }
    const std::optional<Slot> next = followingIn(entries, playCount, order, from, usable);
    if (!next || (wanted && !wanted(next->index)))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // What was current or queued changed during the checks: that slot
    // follows something that no longer comes before it.
    if (changes != m_changes)
        return std::nullopt;
    m_queued.push_back(*next);
    // Counts as a change too: of two calls that worked out the same following slot at once, the
    // second finds the counter moved and queues nothing, so no slot is queued twice.
    ++m_changes;
    return next->index;
}

bool PlaySequence::startQueued() {
    std::lock_guard lock(m_mutex);
    // No change for queueNext: the last queued slot (or, with none left, the
    // one now current) is what follows from, as before.
    if (m_queued.empty())
        return false;
    m_current = m_queued.front();
    m_queued.pop_front();
    return true;
}

PlaySequence::Slot PlaySequence::takeFailed() {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    // A queued slot is the one about to play, so it takes the blame before the current one. The
    // current slot is left as it was; the caller moves it on.
    const Slot failed = m_queued.empty() ? m_current : m_queued.front();
    m_queued.clear();
    return failed;
}

void PlaySequence::setCurrent(Slot slot) {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    m_current = slot;
    m_queued.clear();
    // Only the first slot set after a reset leads the order. Anchoring on later ones would
    // rearrange a pass already under way.
    if (std::exchange(m_anchorPending, false))
        m_order.anchor({slot.index, slot.pass});
}

void PlaySequence::setOrder(bool shuffle, bool repeat) {
    std::lock_guard lock(m_mutex);
    ++m_changes;
    // Must come before setShuffle, as it reads the old setting: only a switch from off to on
    // anchors the order. Asking for shuffle again leaves it alone, and so does having no current
    // entry (index -1).
    if (shuffle && !m_order.shuffle() && m_current.index >= 0)
        m_order.anchor({m_current.index, m_current.pass});
    m_order.setShuffle(shuffle);
    m_order.setRepeat(repeat);
}

std::optional<PlaySequence::Slot> PlaySequence::neighbour(Slot from, int direction,
                                                          const Usable &usable) const {
    QStringList entries;
    PlayOrder order;
    {
        std::lock_guard lock(m_mutex);
        entries = m_entries;
        order = m_order;
    }
    const auto usableIndex = [&](int index) { return usable(entries.value(index)); };
    // The play count has no say in a manual step: no passes are reported as left, whatever the
    // count is.
    const std::optional<PlayOrder::Step> to =
        direction > 0 ? order.after({from.index, from.pass}, false, usableIndex)
                      : order.before({from.index, from.pass}, usableIndex);
    if (!to)
        return std::nullopt;
    return Slot{to->index, to->pass};
}
