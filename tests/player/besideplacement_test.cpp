/*
 * Checks where a 233 by 137 window goes beside a player, from plain rectangles and without opening
 * a window. The place is to the right of the player if the window fits there, else to the left,
 * and is then held inside the given screen. The table covers the edges of that choice.
 */
#include "besideplacement.h"

#include <gtest/gtest.h>

using kovra::BesidePlacement;

TEST(BesidePlacement, RightOfThePlayerElseLeftWithinItsScreen) {
    const QSize window(233, 137);
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char *what;
        QRect player;
        QRect screen;
        int down;
        // The limit on the right is exact: 809 + 238 + 233 = 1280 just fits, while a player at 810
        // sends the window to 810 - 233 = 577. At the bottom it stops at 1024 - 137 = 887.
        QPoint place;
    } cases[] = {
        {"to the right, at its top", {100, 50, 238, 206}, screen, 0, {338, 50}},
        {"to the right, lower down", {100, 50, 238, 206}, screen, 137, {338, 187}},
        {"just room on the right", {809, 50, 238, 206}, screen, 0, {1047, 50}},
        {"no room on the right: left", {810, 50, 238, 206}, screen, 0, {577, 50}},
        {"on a second screen", {1500, 40, 238, 206}, {1280, 0, 1920, 1080}, 0, {1738, 40}},
        {"on a second screen's right edge",
         {2900, 40, 238, 206},
         {1280, 0, 1920, 1080},
         0,
         {2667, 40}},
        {"kept above the screen's bottom", {100, 900, 238, 206}, screen, 0, {338, 887}},
        {"kept below its top", {100, -60, 238, 206}, screen, 0, {338, 0}},
        {"no room either side: the roomier one",
         {100, 50, 600, 206},
         {0, 0, 800, 600},
         0,
         {567, 50}},
        {"a player off the screen's left", {-400, 50, 238, 206}, screen, 0, {0, 50}},
    };
    for (const Case &c : cases) {
        const QPoint got = BesidePlacement::place(c.player, window, c.screen, c.down);
        EXPECT_EQ(got, c.place) << c.what << ": " << got.x() << "," << got.y();
    }
}
