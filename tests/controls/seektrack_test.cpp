// The knob's track read as a position and back, on the built-in face's track.
#include "playbackmonitor.h"
#include "seektrack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace kovra;

namespace {
const SeekTrack track(104, 216); // Line1: X1 104, X2 216, 112 px
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
} // namespace

// The position is (x - 104) / 112 of the duration: x 132 gives 28 / 112 of 200 s, which is 50 s. A
// finite x outside the track is held to its nearer end, but an x or duration that is not finite,
// or a duration not above zero, gives no position.
TEST(SeekTrack, APressMovesToThatFractionOfTheSong) {
    struct Case {
        double x;
        std::optional<double> duration;
        std::optional<double> position;
    } cases[] = {
        {104, 200.0, 0.0},   {216, 200.0, 200.0},   {160, 200.0, 100.0}, {132, 200.0, 50.0},
        {104.5, 224.0, 1.0}, {215, 11.2, 11.1},     {20, 200.0, 0.0},    {-1e9, 200.0, 0.0},
        {300, 200.0, 200.0}, {1e9, 200.0, 200.0},   {160, 0.0, {}},      {160, std::nullopt, {}},
        {160, -5.0, {}},     {160, notANumber, {}}, {160, inf, {}},      {notANumber, 200.0, {}},
        {inf, 200.0, {}},
    };
    for (const Case &c : cases) {
        const std::optional<double> position = track.positionAt(c.x, c.duration);
        // An ASSERT, because the comparison below reads both optionals without asking again.
        ASSERT_EQ(position.has_value(), c.position.has_value())
            << c.x << " " << c.duration.value_or(-1);
        if (position) {
            EXPECT_NEAR(*position, *c.position, 1e-9) << c.x << " " << *c.duration;
        }
    }
}

TEST(SeekTrack, ATrackWithoutLengthCannotBePointedAt) {
    EXPECT_EQ(SeekTrack(104, 104).positionAt(104, 200.0), std::nullopt);
    EXPECT_EQ(SeekTrack(216, 104).positionAt(150, 200.0), std::nullopt);
    // The knob still needs somewhere to be drawn, so it stays at the track's start, 104 - 5 = 99,
    // wherever the mouse is.
    EXPECT_EQ(SeekTrack(104, 104).knobLeftAt(150), 99.0f);
}

// The knob's left edge lies 5 px left of the mouse, and is held between 99 and 211.
TEST(SeekTrack, TheDraggedKnobFollowsTheMouseWithinTheTrack) {
    struct Case {
        double x;
        float left;
    } cases[] = {{104, 99}, {216, 211}, {160, 155}, {160.5, 155.5}, {0, 99}, {500, 211}};
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(track.knobLeftAt(c.x), c.left) << c.x;
}

// Dragging and playing compute the knob's place in separate functions, which must agree or the
// knob would jump when one takes over from the other. At 37 s both give 104 + 37 - 5 = 136.
TEST(SeekTrack, TheDraggedKnobSitsWhereThePositionTickPutsIt) {
    // Over a 112 s song every whole second is one pixel of the track.
    for (qint64 p : {0, 1, 37, 56, 111, 112})
        EXPECT_FLOAT_EQ(track.knobLeftAt(104.0 + double(p)),
                        *PlaybackMonitor::knobLeft(112.0f, p, 112))
            << p;
}
