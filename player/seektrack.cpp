/*
 * Maps x to a fraction of the track, on which both song position and knob place rest.
 */
#include "seektrack.h"

#include <algorithm>
#include <cmath>

namespace kovra {

namespace {
constexpr float kKnobBeforeTrack = 9.0f - 4.0f;
}

std::optional<double> SeekTrack::fractionAt(double x) const {
    const double width = m_x2 - m_x1;
    // Keeps the division below from a zero width.
    if (width <= 0 || !std::isfinite(x))
        return std::nullopt;
    return std::clamp((x - m_x1) / width, 0.0, 1.0);
}

std::optional<double> SeekTrack::positionAt(double x, std::optional<double> duration) const {
    if (!duration || !std::isfinite(*duration) || *duration <= 0)
        return std::nullopt;
    const std::optional<double> fraction = fractionAt(x);
    if (!fraction)
        return std::nullopt;
    // A quarter along a 200 s song gives 50 s.
    return *fraction * *duration;
}

float SeekTrack::knobLeftAt(double x) const {
    const float width = static_cast<float>(m_x2 - m_x1);
    // Without a fraction the knob rests at the track's start. For X1 = 104, X2 = 304 and x = 154:
    // 104 + 50 - 5 = 149.
    const float along = static_cast<float>(fractionAt(x).value_or(0.0)) * width;
    return static_cast<float>(m_x1) + along - kKnobBeforeTrack;
}

} // namespace kovra
