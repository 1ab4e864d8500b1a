#include "playsequence.h"

#include <QSet>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Slot = PlaySequence::Slot;

std::optional<std::pair<int, int>> asPair(std::optional<Slot> slot) {
    if (!slot)
        return std::nullopt;
    return std::make_pair(slot->index, slot->pass);
}

TEST(PlaySequence, FollowingSkipsUnusableEntriesAndCountsPasses) {
    struct Case {
        const char *what;
        QStringList entries;
        QSet<QString> usable;
        qint32 playCount;
        Slot from;
        std::optional<std::pair<int, int>> expected; // index, pass
    };
    const QStringList abc{"a", "b", "c"};
    const Case cases[] = {
        {"next entry", abc, {"a", "b", "c"}, 1, {0, 0}, std::make_pair(1, 0)},
        {"skips a missing one", abc, {"a", "c"}, 1, {0, 0}, std::make_pair(2, 0)},
        {"end of the only pass", abc, {"a", "b", "c"}, 1, {2, 0}, std::nullopt},
        {"second pass", abc, {"a", "b", "c"}, 2, {2, 0}, std::make_pair(0, 1)},
        {"second pass skips", abc, {"b", "c"}, 2, {2, 0}, std::make_pair(1, 1)},
        {"after the last pass", abc, {"a", "b", "c"}, 2, {2, 1}, std::nullopt},
        {"forever",
         abc,
         {"a", "b", "c"},
         PlaySequence::Forever,
         {2, 5000},
         std::make_pair(0, 5001)},
        {"one file repeats", {"a"}, {"a"}, 3, {0, 1}, std::make_pair(0, 2)},
        {"nothing usable, forever", abc, {}, PlaySequence::Forever, {0, 0}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlaySequence sequence;
        sequence.reset(c.entries);
        sequence.setPlayCount(c.playCount);
        const auto usable = [&](const QString &e) { return c.usable.contains(e); };
        EXPECT_EQ(asPair(sequence.following(c.from, usable)), c.expected);
    }
}

// What follows, a repeat or the next entry, is queued ahead and becomes
// current when its stream starts.
TEST(PlaySequence, QueuesWhatFollowsUntilTheRunEnds) {
    const auto all = [](const QString &) { return true; };
    PlaySequence single;
    single.reset({"a"});
    single.setPlayCount(3);
    single.restart(0);
    EXPECT_EQ(single.queueNext(all), 0);
    EXPECT_EQ(single.queueNext(all), 0);
    EXPECT_EQ(single.queueNext(all), std::nullopt); // three plays in all
    EXPECT_EQ(single.current().pass, 0);
    single.startQueued();
    EXPECT_EQ(single.current().pass, 1);
    EXPECT_TRUE(single.hasQueued());
    single.restart(0);
    EXPECT_FALSE(single.hasQueued());
    EXPECT_EQ(single.current().pass, 0);

    PlaySequence list;
    list.reset({"a", "b", "c"});
    list.setPlayCount(2);
    list.restart(0);
    const auto notB = [](const QString &e) { return e != "b"; };
    EXPECT_EQ(list.queueNext(notB), 2);
    EXPECT_EQ(list.queueNext(notB), 0); // the second pass
    EXPECT_EQ(list.queueNext(notB), 2);
    EXPECT_EQ(list.queueNext(notB), std::nullopt);
    EXPECT_TRUE(list.startQueued());
    EXPECT_EQ(list.current().index, 2);
    EXPECT_EQ(list.current().pass, 0);
    EXPECT_TRUE(list.startQueued());
    EXPECT_EQ(list.current().index, 0);
    EXPECT_EQ(list.current().pass, 1);
    list.setCurrent({1, 0});
    EXPECT_FALSE(list.hasQueued());
    EXPECT_FALSE(list.startQueued());
    EXPECT_EQ(list.current().index, 1);
}

// The handed-over entry's stream can start (on the playback thread) while
// its own successor is being worked out (on the streaming thread, where a
// file that plays through at once asks for it right away): what follows
// is the same, and is queued.
TEST(PlaySequence, AQueuedEntryStartingMeanwhileStillGetsItsSuccessorQueued) {
    PlaySequence single;
    single.reset({"a"});
    single.setPlayCount(3);
    single.restart(0);
    ASSERT_EQ(single.queueNext([](const QString &) { return true; }), 0);
    bool started = false;
    const auto startingMeanwhile = [&](const QString &) {
        if (!std::exchange(started, true)) {
            EXPECT_TRUE(single.startQueued());
        }
        return true;
    };
    EXPECT_EQ(single.queueNext(startingMeanwhile), 0);
    EXPECT_EQ(single.current().pass, 1);
    EXPECT_TRUE(single.startQueued());
    EXPECT_EQ(single.current().pass, 2);

    // A new current entry meanwhile (an open) is another matter: what was
    // worked out followed the old one.
    PlaySequence list;
    list.reset({"a", "b", "c"});
    list.restart(0);
    bool opened = false;
    const auto openingMeanwhile = [&](const QString &) {
        if (!std::exchange(opened, true))
            list.setCurrent({2, 0});
        return true;
    };
    EXPECT_EQ(list.queueNext(openingMeanwhile), std::nullopt);
    EXPECT_FALSE(list.hasQueued());
}

TEST(PlaySequence, FailedIsTheQueuedEntryElseTheCurrentOne) {
    const auto all = [](const QString &) { return true; };
    PlaySequence sequence;
    sequence.reset({"a"});
    sequence.setPlayCount(5);
    sequence.restart(0);
    EXPECT_EQ(sequence.takeFailed().pass, 0);
    sequence.queueNext(all);
    EXPECT_EQ(sequence.takeFailed().pass, 1);
    EXPECT_FALSE(sequence.hasQueued());
}

} // namespace
