#pragma once

#include <optional>

// The volume bar's scale, whole decibels from Minimum to Maximum, against
// the linear amplitude the desktop's media controls use (MPRIS Volume: 1.0
// is full scale, 0.5 half the amplitude).
class VolumeScale {
public:
    static constexpr int Minimum = -50;
    static constexpr int Maximum = -1;

    // 10^(dB / 20).
    static double linearFromBar(int value);
    // 20 log10(amplitude), to the nearest decibel and held to the bar; 0 and
    // below (silence, which the bar cannot reach) give Minimum. None for a
    // value that is not a number.
    static std::optional<int> barFromLinear(double amplitude);
};
