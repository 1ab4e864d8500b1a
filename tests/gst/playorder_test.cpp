// The order of a playlist's entries: as listed, shuffled, repeated.
#include "playorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using Step = PlayOrder::Step;
const auto all = [](int) { return true; };

// The steps `after` gives from `from`, `count` of them (fewer where it ends).
std::vector<Step> run(const PlayOrder &order, Step from, int count, bool morePasses = false) {
    std::vector<Step> steps{from};
    while (int(steps.size()) < count) {
        const std::optional<Step> next = order.after(steps.back(), morePasses, all);
        if (!next)
            break;
        steps.push_back(*next);
    }
    return steps;
}

TEST(PlayOrder, InOrderEndsOrWrapsWithRepeat) {
    PlayOrder order;
    order.reset(4, 1);
    std::vector<Step> steps = run(order, {0, 0}, 10);
    ASSERT_EQ(steps.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(steps[size_t(i)], (Step{i, 0}));
    EXPECT_EQ(order.before({0, 0}, all), std::nullopt);
    EXPECT_EQ(order.before({2, 0}, all), (Step{1, 0}));
    // More passes (the loop's play count) go round, but Previous stays in
    // its pass unless repeat is on.
    EXPECT_EQ(order.after({3, 0}, true, all), (Step{0, 1}));
    EXPECT_EQ(order.before({0, 1}, all), std::nullopt);
    order.setRepeat(true);
    EXPECT_EQ(order.after({3, 0}, false, all), (Step{0, 1}));
    EXPECT_EQ(order.before({0, 1}, all), (Step{3, 0}));
    // Unusable entries are passed over, also across the wrap.
    EXPECT_EQ(order.after({2, 0}, false, [](int i) { return i == 1; }), (Step{1, 1}));
    EXPECT_EQ(order.after({1, 0}, false, [](int) { return false; }), std::nullopt);
}

TEST(PlayOrder, ShuffleGivesAFreshPermutationEachPassTheAnchorFirst) {
    for (const quint32 seed : {1u, 2u, 77u, 123456u}) {
        SCOPED_TRACE(seed);
        PlayOrder order;
        order.reset(7, seed);
        order.setShuffle(true);
        order.setRepeat(true);
        order.anchor({4, 0});
        const std::vector<Step> steps = run(order, {4, 0}, 21);
        ASSERT_EQ(steps.size(), 21u);
        std::vector<std::vector<int>> passes(3);
        for (const Step &step : steps)
            passes[size_t(step.pass)].push_back(step.index);
        EXPECT_EQ(passes[0].front(), 4);
        for (const std::vector<int> &pass : passes) {
            ASSERT_EQ(pass.size(), 7u);
            EXPECT_EQ(std::set<int>(pass.begin(), pass.end()).size(), 7u);
        }
        // Previous walks the same order back, into the pass before.
        for (size_t i = steps.size() - 1; i > 0; --i)
            EXPECT_EQ(order.before(steps[i], all), steps[i - 1]);
    }
    // Passes and seeds differ (with 7! orders, equal ones would be chance).
    PlayOrder a, b;
    a.reset(7, 1);
    b.reset(7, 2);
    a.setShuffle(true);
    b.setShuffle(true);
    std::vector<int> a0, a1, b0;
    for (int i = 0; i < 7; ++i) {
        a0.push_back(a.at(0, i));
        a1.push_back(a.at(1, i));
        b0.push_back(b.at(0, i));
    }
    EXPECT_NE(a0, a1);
    EXPECT_NE(a0, b0);
    std::vector<int> sorted = a0;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(PlayOrder, EdgesOfTheList) {
    PlayOrder order;
    order.reset(1, 5);
    order.setShuffle(true);
    EXPECT_EQ(order.after({0, 0}, false, all), std::nullopt);
    order.setRepeat(true);
    EXPECT_EQ(order.after({0, 0}, false, all), (Step{0, 1}));
    order.reset(0, 5);
    EXPECT_EQ(order.after({-1, 0}, false, all), std::nullopt);
    EXPECT_EQ(order.at(0, 0), -1);
    EXPECT_EQ(order.positionOf(0, 3), -1);
}

} // namespace
