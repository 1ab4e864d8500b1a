#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The order in which a list of entries plays: as listed, or shuffled with a
// fresh permutation for each pass through the list (the anchored entry, the
// one playing when shuffle came on, first in its pass), and with repeat a
// pass after the last. Pure and seeded, so that a seed gives one order.
class PlayOrder {
public:
    struct Step {
        int index = -1; // into the list
        int pass = 0;   // 0 for the first run through it
        bool operator==(const Step &other) const {
            return index == other.index && pass == other.pass;
        }
    };
    using Usable = std::function<bool(int index)>;

    explicit PlayOrder(quint32 seed = 0) : m_seed(seed) {}

    // A new list: its own permutations, nothing anchored.
    void reset(int count, quint32 seed);
    int count() const { return m_count; }
    void setShuffle(bool on) { m_shuffle = on; }
    bool shuffle() const { return m_shuffle; }
    void setRepeat(bool on) { m_repeat = on; }
    bool repeat() const { return m_repeat; }
    // `step.index` comes first in the permutation of `step.pass`.
    void anchor(Step step);

    // The entry at `position` of a pass, and where an entry sits in it.
    int at(int pass, int position) const;
    int positionOf(int pass, int index) const;
    // The usable entry after `from`: later in its pass, else (with repeat,
    // or while `morePasses`) the first of the next pass.
    std::optional<Step> after(Step from, bool morePasses, const Usable &usable) const;
    // The usable entry before `from`: earlier in its pass, else (with
    // repeat) the last of the pass before.
    std::optional<Step> before(Step from, const Usable &usable) const;

private:
    const std::vector<int> &permutation(int pass) const;

    int m_count = 0;
    quint32 m_seed;
    bool m_shuffle = false;
    bool m_repeat = false;
    std::optional<Step> m_anchor;
    // The permutation asked for last: the same pass is asked for again and
    // again while it plays.
    mutable std::optional<int> m_cachedPass;
    mutable std::vector<int> m_cached;
};
