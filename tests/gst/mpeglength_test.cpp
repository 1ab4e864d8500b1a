#include "mediafixtures.h"
#include "mpeglength.h"

#include <gtest/gtest.h>

namespace {

TEST(MpegLength, ScansEveryFrame) {
    struct Case {
        const char *name;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        // Encoder delay and padding taken off where the LAME tag says so.
        {"tone-3s-cbr.mp3", 3.0},
        {"tone-3s-vbr.mp3", 3.0},
        // No header at all: 116 whole frames of 1152 samples.
        {"tone-3s-vbr-noxing.mp3", 116 * 1152 / 44100.0},
        {"tone-3s.mp2", 115 * 1152 / 44100.0},
        {"random.bin", std::nullopt},
        {"missing.mp3", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> seconds = MpegLength::scan(mediaFile(c.name));
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-6);
        }
    }
}

TEST(MpegLength, KnowsMpegNames) {
    EXPECT_TRUE(MpegLength::isMpegName("/a/b.MP3"));
    EXPECT_TRUE(MpegLength::isMpegName("/a/b.mp2"));
    EXPECT_FALSE(MpegLength::isMpegName("/a/b.mp3.wav"));
}

} // namespace
