// The sums behind a file's ReplayGain level, and how tag texts are read.
#include "replaygain.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Gain = std::optional<double>;

// Texts are either read to the end or left out: the unit may be missing or in lower case and a
// comma may mark the decimals, but "6 dB 3" is refused. Gains somewhat out of range are held at 24
// dB either way, so -30 becomes -24, while 1000 is dropped as no gain at all.
TEST(ReplayGainText, GainsPeaksAndR128AreReadOrLeftOut) {
    const struct {
        const char *text;
        Gain gain;
    } gains[] = {
        {"-6.00 dB", -6.0}, {"+3.5", 3.5}, {" 2.10 db ", 2.1}, {"-0,5 dB", -0.5},  {"-1000 dB", {}},
        {"1000", {}},       {"nan", {}},   {"inf dB", {}},     {"-6.00 dBFS", {}}, {"twelve", {}},
        {"", {}},           {"1e999", {}}, {"-30 dB", -24.0},  {"+40 dB", 24.0},   {"6 dB 3", {}},
    };
    for (const auto &c : gains) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplayGain::parseGain(QString::fromLatin1(c.text)), c.gain);
    }
    // Peaks are linear, with 1.0 as full scale. Values above that are kept; zero and below are
    // left out.
    const struct {
        const char *text;
        Gain peak;
    } peaks[] = {{"0.988525", 0.988525}, {"1.2", 1.2}, {"0", {}},
                 {"-0.5", {}},           {"nan", {}},  {"x", {}}};
    for (const auto &c : peaks) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplayGain::parsePeak(QString::fromLatin1(c.text)), c.peak);
    }
    // Q7.8 against -23 LUFS, given 5 dB up to the ReplayGain reference.
    const struct {
        // Whole numbers in steps of 1/256 dB: -2816 / 256 = -11, and 5 more make -6.
        const char *text;
        Gain gain;
    } r128[] = {{"-2816", -6.0}, {"0", 5.0},       {"256", 6.0},
                {"-1.5", {}},    {"99999999", {}}, {"abc", {}}};
    for (const auto &c : r128) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplayGain::parseR128(QString::fromLatin1(c.text)), c.gain);
    }
}

// Covers the order of the sum: choose the gain by mode, or the other one if that is missing, add
// the pre-amp, then limit the result.
TEST(ReplayGainSum, ModeChoosesTheGainPreAmpAndPeakApply) {
    // The fields are track gain, track peak, album gain and album peak. A peak of 0.5 leaves about
    // 6 dB of room, so it does not limit the cases that use this.
    const ReplayGainTags both{-6.0, 0.5, -8.0, 0.5};
    const ReplayGainTags trackOnly{-6.0, {}, {}, {}};
    const ReplayGainTags albumOnly{{}, {}, -8.0, {}};
    const ReplayGainTags loudPeak{10.0, 0.9, {}, {}}; // +10 dB would clip at 0.9
    const ReplayGainTags none;
    using M = ReplayGainMode;
    // Pre-amp and fallback are held at 15 dB, so a pre-amp of 99 on -6 gives 9. The sum is held at
    // 20: 24 + 15 = 39 comes out as 20. For the peak of 0.9 the limit is -20 * log10(0.9), about
    // 0.92 dB, in place of the 10 dB asked for.
    const struct {
        M mode;
        bool inPlaylist;
        ReplayGainTags tags;
        double preAmp, fallback, expected;
    } cases[] = {
        {M::Off, false, both, 5, 3, 0},
        {M::Off, true, none, 5, 3, 0},
        {M::Track, false, both, 0, 0, -6},
        {M::Track, false, albumOnly, 0, 0, -8},
        {M::Album, false, both, 0, 0, -8},
        {M::Album, false, trackOnly, 0, 0, -6},
        {M::AlbumInPlaylist, false, both, 0, 0, -6},
        {M::AlbumInPlaylist, true, both, 0, 0, -8},
        {M::Track, false, both, 4, 0, -2},
        {M::Track, false, none, 4, -3, -3},     // untagged: the fallback, no pre-amp
        {M::Track, false, none, 0, 99, 15},     // a fallback out of range is held
        {M::Track, false, trackOnly, 99, 0, 9}, // as is the pre-amp
        {M::Track, false, loudPeak, 0, 0, -20 * std::log10(0.9)},
        {M::Track, false, ReplayGainTags{24, {}, {}, {}}, 15, 0, 20},
    };
    for (const auto &c : cases) {
        // The rows carry no names, so a failure is traced by its inputs.
        SCOPED_TRACE(testing::Message() << int(c.mode) << " playlist " << c.inPlaylist
                                        << " pre-amp " << c.preAmp << " fallback " << c.fallback);
        EXPECT_NEAR(ReplayGain::gainDb(c.mode, c.inPlaylist, c.tags, c.preAmp, c.fallback),
                    c.expected, 1e-9);
    }
}

} // namespace
