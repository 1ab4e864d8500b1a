#pragma once

#include <QtGlobal>

// Colours as the windows and skin files hold them, 0x00BBGGRR (red in the
// low byte), and as Qt's QRgb holds them, 0xAARRGGBB.
namespace Colors {
// An opaque QRgb of the colour; the colour's high byte is ignored.
constexpr quint32 rgbFromColor(quint32 color) {
    const quint32 r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
// The colour of a QRgb; its alpha is dropped.
constexpr quint32 colorFromRgb(quint32 rgb) {
    const quint32 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}
} // namespace Colors
