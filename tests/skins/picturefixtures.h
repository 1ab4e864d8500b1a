#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// Writes the small metafile and cursor pictures the tests load: a
// background filled with one colour and solid rectangles on it, so the
// expected pixels (and so the window's outline) are known exactly.
class PictureFixtures {
public:
    struct Box {
        QRect rect;
        QRgb color;
    };

    // A placeable Windows metafile, one logical unit per pixel at 96 dpi.
    static QByteArray wmf(QSize size, QRgb background, const QList<Box> &boxes);
    // An enhanced metafile whose bounds and frame say size pixels at 96 dpi.
    static QByteArray emf(QSize size, QRgb background, const QList<Box> &boxes);
    // A one-image cursor file (32-bit bitmap with its mask) of image.
    static QByteArray cur(const QImage &image, QPoint hotSpot = QPoint(0, 0));
    // The same boxes painted into a QImage: what a picture must look like.
    static QImage expected(QSize size, QRgb background, const QList<Box> &boxes);
};
