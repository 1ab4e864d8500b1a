#pragma once

#include <optional>

namespace kovra {

// The knob's track on the player face, from Line1's X1 to X2, read both
// ways: a press or a drag at x asks for that fraction of the song, and the
// knob is drawn where the position tick would draw it for that fraction.
class SeekTrack {
public:
    SeekTrack(int x1, int x2) : m_x1(x1), m_x2(x2) {}

    // 0 at X1, 1 at X2; beyond either end, that end. None for a track of no
    // length (nothing to point at).
    std::optional<double> fractionAt(double x) const;
    // The position in seconds a press at x moves to. None when the duration
    // is unknown, zero, negative or not a number: the song cannot be sought.
    std::optional<double> positionAt(double x, std::optional<double> duration) const;
    // The knob's left edge while it is dragged to x: the tick puts it 5 px
    // before the track point of the position (104 - 9 + 4 for X1 = 104).
    float knobLeftAt(double x) const;

private:
    int m_x1;
    int m_x2;
};

} // namespace kovra
