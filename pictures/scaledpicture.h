#pragma once

#include <QImage>
#include <QRegion>
#include <optional>

// A skin picture as a screen shows it: scaled to the screen's device pixel
// ratio once, and kept for as long as the ratio stays. The window system
// sizes a window by rounding its size times the ratio; the scaled picture
// has exactly that size, so that it covers the window pixel for pixel, and
// its outline is taken from the scaled pixels themselves: what is painted
// and what is cut are the same device pixels at every ratio.
class ScaledPicture {
public:
    // How a picture is scaled: pixel by pixel (pixel art keeps hard edges,
    // at 2 every pixel becomes a 2 x 2 block), or smoothly (photos).
    enum class Sampling { Sharp, Smooth };

    // `face`: the picture with its cut-away pixels already transparent.
    // The picture's kind decides how it is scaled, found out the first time
    // it is (most screens never scale).
    void setPicture(const QImage &face);
    Sampling sampling();

    // The picture at `ratio`, with that device pixel ratio set; the same
    // image until the ratio or the picture changes.
    const QImage &at(qreal ratio);
    // The outline at `ratio` in device pixels: the scaled pixels with alpha
    // at 50 % or more.
    QRegion outline(qreal ratio);

    // Pixel art has few colours, a photo many: more than this many
    // different colours make a picture a photo.
    static constexpr int PhotoColours = 4096;
    static Sampling samplingFor(const QImage &picture);
    // A size in device-independent pixels in device pixels, rounded as the
    // window system rounds a window's.
    static QSize deviceSize(const QSize &size, qreal ratio);
    static QImage scaled(const QImage &face, qreal ratio, Sampling sampling);

private:
    QImage m_face;
    std::optional<Sampling> m_sampling;
    qreal m_ratio = 0;
    QImage m_scaled;
};
