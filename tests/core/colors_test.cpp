// Colours between the windows' 0x00BBGGRR and Qt's 0xAARRGGBB.
#include "colors.h"

#include <gtest/gtest.h>

// Red and blue swap places and green stays: 0x123456 has blue 12, green 34 and red 56, which Qt
// writes as 563412. Towards Qt the alpha is set to FF.
TEST(Colors, ConvertBetweenBgrAndQtRgb) {
    EXPECT_EQ(Colors::rgbFromColor(0x0000FF), 0xFFFF0000u); // red
    EXPECT_EQ(Colors::rgbFromColor(0xFF123456), 0xFF563412u) << "the high byte is no alpha";
    EXPECT_EQ(Colors::colorFromRgb(0xFF00FF00), 0x0000FF00u);
    EXPECT_EQ(Colors::colorFromRgb(0x80563412), 0x00123456u) << "alpha is dropped";
    EXPECT_EQ(Colors::colorFromRgb(Colors::rgbFromColor(0x123456)), 0x123456u);
}
