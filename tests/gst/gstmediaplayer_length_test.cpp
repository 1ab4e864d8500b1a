// The length of a compressed song to the millisecond: what the encoder put
// in front (Opus pre-skip, AAC priming, 6.5 and 23 ms here) is no part of it.
#include "waitingplayer.h"
#include "mediafixtures.h"

#include <gtest/gtest.h>

TEST(GstLength, CompressedKindsHaveTheirExactLength) {
    for (const char *name : {"tone-3s.flac", "tone-3s.ogg", "tone-3s.opus", "tone-3s.m4a"}) {
        SCOPED_TRACE(name);
        WaitingPlayer player;
        ASSERT_TRUE(player.setFileName(mediaFile(name)));
        ASSERT_TRUE(player.duration().has_value());
        EXPECT_NEAR(*player.duration(), 3.0, 0.001);
    }
}
