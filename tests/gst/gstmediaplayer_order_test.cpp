// A playlist's order as heard: five tones of distinct pitch, shuffled and
// repeated, told apart by their pitch on the output.
#include "waitingplayer.h"
#include "mediafixtures.h"
#include "probesink.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

const int Pitches[] = {300, 400, 500, 600, 700};
constexpr int Rate = 44100;

QString pitchList(const QTemporaryDir &dir) {
    QFile list(dir.filePath("pitches.m3u"));
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    for (const int hz : Pitches)
        list.write((mediaFile(QStringLiteral("pitch-%1.wav").arg(hz)) + "\n").toUtf8());
    return list.fileName();
}

// The pitch of each second of the output, by its zero crossings away from
// the seconds' edges, rounded to the nearest 100 Hz.
std::vector<int> pitchesHeard(const std::vector<float> &samples) {
    std::vector<int> heard;
    for (size_t start = 0; start + Rate <= samples.size(); start += Rate) {
        int crossings = 0;
        for (size_t i = start + Rate / 10; i < start + Rate * 9 / 10; ++i)
            crossings += (samples[i] < 0) != (samples[i + 1] < 0);
        heard.push_back(int(std::lround(crossings / 2.0 / 0.8 / 100.0)) * 100);
    }
    return heard;
}

TEST(GstOrder, ShuffledRepeatedPlaylistPlaysEachToneOncePerPassWithoutAGap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProbeSink probe;
    probe.keepSamples();
    WaitingPlayer player([&probe] { return probe.create(); });
    player.setPlayOrder(true, true);
    ASSERT_TRUE(player.setFileName(pitchList(dir)));
    ASSERT_TRUE(player.play());
    // Repeat goes on for ever: three passes are enough to hear.
    ASSERT_TRUE(pollUntil([&] { return probe.stats().frames >= 15u * Rate + Rate / 2; }, 20000, 5));
    player.stop();
    const std::vector<int> heard = pitchesHeard(probe.samples());
    ASSERT_GE(heard.size(), 15u);
    EXPECT_EQ(heard[0], 300) << "the first entry opened plays first";
    const std::vector<int> listed(std::begin(Pitches), std::end(Pitches));
    bool shuffled = false;
    for (size_t pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<int> tones(heard.begin() + long(pass * 5), heard.begin() + long(pass * 5 + 5));
        shuffled = shuffled || tones != listed;
        std::sort(tones.begin(), tones.end());
        EXPECT_EQ(tones, listed);
    }
    // Three passes in the listed order would be one chance in 345600.
    EXPECT_TRUE(shuffled);
    EXPECT_LT(probe.stats().largestGap, 2 * GST_MSECOND);
}

TEST(GstOrder, NextAndPreviousFollowTheShuffledOrderAndRepeatWraps) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProbeSink probe;
    WaitingPlayer player([&probe] { return probe.create(); });
    ASSERT_TRUE(player.setFileName(pitchList(dir)));
    player.setPlayOrder(true, false); // on while the first entry is current
    std::vector<QString> visited{player.currentEntry()};
    while (player.hasNext()) {
        ASSERT_TRUE(player.next());
        visited.push_back(player.currentEntry());
        ASSERT_LE(visited.size(), 5u);
    }
    EXPECT_EQ(std::set<QString>(visited.begin(), visited.end()).size(), 5u);
    EXPECT_TRUE(visited.front().endsWith("pitch-300.wav"));
    for (size_t i = visited.size() - 1; i > 0; --i) {
        ASSERT_TRUE(player.previous());
        EXPECT_EQ(player.currentEntry(), visited[i - 1]);
    }
    EXPECT_FALSE(player.hasPrevious());
    // In order again, with repeat: Next past the last entry wraps to the
    // first, and Previous comes back across.
    player.setPlayOrder(false, true);
    while (!player.currentEntry().endsWith("pitch-700.wav"))
        ASSERT_TRUE(player.next());
    ASSERT_TRUE(player.next());
    EXPECT_TRUE(player.currentEntry().endsWith("pitch-300.wav"));
    ASSERT_TRUE(player.previous());
    EXPECT_TRUE(player.currentEntry().endsWith("pitch-700.wav"));
}

} // namespace
