/*
 * Walks a list in passes by turning an entry into its position within a pass and back, so that a
 * step forward or backward is a scan over positions that asks a callback which entries are usable.
 * With shuffle on, positions go through a permutation computed from the seed and the pass number;
 * otherwise position and index are equal. One permutation is cached, and a new list or anchor
 * discards it.
 */
#include "playorder.h"

#include <algorithm>
#include <numeric>
#include <random>

void PlayOrder::reset(int count, quint32 seed) {
    m_count = std::max(0, count);
    m_seed = seed;
    m_anchor.reset();
    m_cachedPass.reset();
}

void PlayOrder::anchor(Step step) {
    m_anchor = step;
    m_cachedPass.reset();
}

const std::vector<int> &PlayOrder::permutation(int pass) const {
    if (m_cachedPass == pass && int(m_cached.size()) == m_count)
        return m_cached;
    m_cached.resize(size_t(m_count));
    std::iota(m_cached.begin(), m_cached.end(), 0);
    // Fisher-Yates by hand: std::shuffle's draws differ between libraries.
    std::mt19937 random(m_seed ^ (quint32(pass) * 0x9E3779B9u));
    for (int i = m_count - 1; i > 0; --i)
        std::swap(m_cached[size_t(i)], m_cached[size_t(random() % quint32(i + 1))]);
    if (m_anchor && m_anchor->pass == pass && m_anchor->index >= 0 && m_anchor->index < m_count) {
        // The anchored entry moves to the front and those ahead of it shift back by one, keeping
        // their order: with entry 4 anchored, 3 0 4 1 2 becomes 4 3 0 1 2.
        const auto it = std::find(m_cached.begin(), m_cached.end(), m_anchor->index);
        std::rotate(m_cached.begin(), it, it + 1);
    }
    m_cachedPass = pass;
    return m_cached;
}

int PlayOrder::at(int pass, int position) const {
    if (position < 0 || position >= m_count)
        return -1;
    return m_shuffle ? permutation(pass)[size_t(position)] : position;
}

int PlayOrder::positionOf(int pass, int index) const {
    if (index < 0 || index >= m_count)
        return -1;
    if (!m_shuffle)
        return index;
    const std::vector<int> &order = permutation(pass);
    return int(std::find(order.begin(), order.end(), index) - order.begin());
}

std::optional<PlayOrder::Step> PlayOrder::after(Step from, bool morePasses,
                                                const Usable &usable) const {
    // An index outside the list has position -1, so the scan then starts at position 0.
    for (int position = positionOf(from.pass, from.index) + 1; position < m_count; ++position)
        if (const int index = at(from.pass, position); usable(index))
            return Step{index, from.pass};
    if (!m_repeat && !morePasses)
        return std::nullopt;
    // This pass is scanned from its start, so a lone usable entry follows itself; with none usable
    // the search still ends here.
    for (int position = 0; position < m_count; ++position)
        if (const int index = at(from.pass + 1, position); usable(index))
            return Step{index, from.pass + 1};
    return std::nullopt;
}

std::optional<PlayOrder::Step> PlayOrder::before(Step from, const Usable &usable) const {
    for (int position = positionOf(from.pass, from.index) - 1; position >= 0; --position)
        if (const int index = at(from.pass, position); usable(index))
            return Step{index, from.pass};
    if (from.pass == 0 || !m_repeat)
        return std::nullopt;
    for (int position = m_count - 1; position >= 0; --position)
        if (const int index = at(from.pass - 1, position); usable(index))
            return Step{index, from.pass - 1};
    return std::nullopt;
}
