#pragma once

#include <QImage>

// How a skin picture is painted inside its outline.
namespace PictureFace {

// Where the desktop can blend a window's pixels with what lies behind it
// (a compositing window system), the soft edge of a picture with
// transparency of its own is painted translucent. Where it cannot, a
// translucent pixel would show blended over black: there every pixel inside
// the outline is painted opaque in its own colour.
enum class Edges { Soft, Solid };

// The picture as the window paints it (ARGB32): a picture with transparency
// of its own keeps it (Soft) or is cut at half alpha with the pixels inside
// made opaque (Solid); in any other picture the key colour, that of pixel
// (0, 0), becomes fully transparent and every other pixel stays as it is.
QImage of(const QImage &picture, Edges edges);

} // namespace PictureFace
