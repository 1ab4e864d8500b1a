#pragma once

#include <QByteArray>
#include <QImage>

// An SVG skin picture, drawn with QtSvg at its own size (its width and
// height, or else its view box, in pixels at 96 dpi): the window takes that
// size. Drawn anti-aliased on a transparent ground, a picture with
// transparency left is cut by its alpha; one that covers every pixel is
// drawn again without anti-aliasing, so that its top-left key colour stays
// exact, and is cut by that colour as a bitmap is.
class SvgPicture {
public:
    // Whether the data is SVG text: after an optional byte order mark and
    // white space it starts with markup and holds an <svg element early on.
    // Compressed SVG is not taken: its size is unknown until inflated.
    static bool isSvg(const QByteArray &data);
    // The picture, or a null image when the data cannot be drawn or would
    // need more than maxBytes.
    static QImage render(const QByteArray &data, qint64 maxBytes);
};
