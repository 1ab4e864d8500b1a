#pragma once

#include <QRect>
#include <cmath>

// The windows are laid out in twips, 15 to a pixel at 96 dots per inch.
namespace Twips {
inline int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}
inline QRect rect(double left, double top, double width, double height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
} // namespace Twips
