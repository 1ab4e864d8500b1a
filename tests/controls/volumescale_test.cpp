// The volume bar's decibels against the desktop's linear volume.
#include "volumescale.h"

#include <gtest/gtest.h>
#include <limits>

TEST(VolumeScale, LinearVolumeGoesToTheNearestDecibelOnTheBar) {
    struct Case {
        double linear;
        std::optional<int> bar;
    } cases[] = {
        {0.5, -6}, // -6.02 dB
        {0.1, -20},
        {0.01, -40},
        {0.891, -1},   // -1.003 dB
        {0.8, -2},     // -1.94 dB
        {0.0056, -45}, // -45.04 dB
        {0.0032, -50}, // -49.9 dB
        {1.0, -1},
        {2.5, -1},
        {0.001, -50},
        {1e-300, -50},
        {0.0, -50},
        {-0.3, -50},
        {std::numeric_limits<double>::infinity(), -1},
        {-std::numeric_limits<double>::infinity(), -50},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VolumeScale::barFromLinear(c.linear), c.bar) << c.linear;
}

TEST(VolumeScale, BarValuesAreReadAsLinearAndBack) {
    EXPECT_NEAR(VolumeScale::linearFromBar(-20), 0.1, 1e-12);
    EXPECT_NEAR(VolumeScale::linearFromBar(-6), 0.501187, 1e-6);
    EXPECT_NEAR(VolumeScale::linearFromBar(-50), 0.0031623, 1e-7);
    // Both ends are included: each whole decibel must survive the way to linear and back despite
    // rounding.
    for (int bar = VolumeScale::Minimum; bar <= VolumeScale::Maximum; ++bar)
        EXPECT_EQ(VolumeScale::barFromLinear(VolumeScale::linearFromBar(bar)), bar);
}
