#include "volumescale.h"

#include <algorithm>
#include <cmath>

double VolumeScale::linearFromBar(int value) {
    return std::pow(10.0, value / 20.0);
}

std::optional<int> VolumeScale::barFromLinear(double amplitude) {
    if (std::isnan(amplitude))
        return std::nullopt;
    if (amplitude <= 0)
        return Minimum;
    const double decibels = 20.0 * std::log10(amplitude);
    // Held before rounding, so that infinity needs no cast of its own.
    return static_cast<int>(std::lround(std::clamp(decibels, double(Minimum), double(Maximum))));
}
