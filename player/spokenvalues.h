#pragma once

#include <QString>
#include <optional>

namespace kovra {

// The player's values as a screen reader speaks them.
namespace SpokenValues {

// The volume bar's value, in decibels: "−5 dB" (with a true minus sign).
QString volume(int decibels);
// A time in minutes and seconds ("1:23"), with hours from one hour on
// ("1:02:03"); cut toward zero, nothing below zero.
QString time(double seconds);
// The knob's place: "1:23 of 4:56"; the position alone while the song has
// no length, and "No song" with no position.
QString position(std::optional<double> position, std::optional<double> duration);

} // namespace SpokenValues

} // namespace kovra
