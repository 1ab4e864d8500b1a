#pragma once

#include "playorder.h"
#include "playstate.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// Which entry plays when: the entries of the open file (one, or a
// playlist's), played one after the other, the whole run `playCount` times.
// The pipeline asks for what follows from its streaming thread ahead of the
// end of the file, so that one entry follows the other without a gap; the
// asked-for entries wait in a queue until their stream starts. All members
// are safe to call from any thread.
class PlaySequence {
public:
    static constexpr qint32 Forever = PlayCount::Forever;

    struct Slot {
        int index = -1; // into entries()
        int pass = 0;   // 0 for the first run through the entries
    };
    using Usable = std::function<bool(const QString &entry)>;

    void reset(const QStringList &entries); // no current entry yet
    QStringList entries() const;
    QString entry(int index) const;

    void setPlayCount(qint32 count); // count >= 1; Forever or more never ends
    void restart(int index);         // `index` plays now, as the first pass

    Slot current() const;
    bool hasQueued() const;
    std::optional<Slot> oldestQueued() const;
    // The slot that follows `from`: the next usable entry of the same pass,
    // or the first usable one of the next pass while passes remain.
    std::optional<Slot> following(Slot from, const Usable &usable) const;
    // Queues the slot that follows the last queued one (or the current one)
    // when `wanted` takes its index, and returns that index; nothing when
    // the run ends there or it is not wanted.
    std::optional<int> queueNext(const Usable &usable,
                                 const std::function<bool(int index)> &wanted = {});
    // The oldest queued entry's stream has started: it becomes current.
    // False when none was queued.
    bool startQueued();
    // The entry that was about to play (or playing) failed: returns it and
    // drops the queue. The caller then plays following(failed) itself.
    Slot takeFailed();
    void setCurrent(Slot slot);

    // Shuffled and repeated as PlayOrder has it; the entry playing when
    // shuffle comes on stays where it is and the rest follow shuffled.
    void setOrder(bool shuffle, bool repeat);
    // The usable entry a step after (direction 1) or before (-1) `from` in
    // that order, crossing into another pass only with repeat.
    std::optional<Slot> neighbour(Slot from, int direction, const Usable &usable) const;

private:
    static std::optional<Slot> followingIn(const QStringList &entries, qint32 playCount,
                                           const PlayOrder &order, Slot from, const Usable &usable);

    mutable std::mutex m_mutex;
    QStringList m_entries;
    qint32 m_playCount = 1;
    Slot m_current;
    std::deque<Slot> m_queued;
    unsigned m_changes = 0; // moves on when what queueNext follows from changes
    PlayOrder m_order;
    bool m_anchorPending = false; // the first entry set current leads its pass
};
