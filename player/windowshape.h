#pragma once

#include <QRegion>

class QWidget;

namespace kovra {

// Gives a top-level window its outline. Qt hands a mask to the X server in
// one shape request, and a request with more rectangles than the server's
// request length allows (about 32,765) arrives as an empty shape: the window
// vanishes. An outline that large is sent here in several requests instead,
// the first setting the shape and the rest adding to it.
namespace WindowShape {
// The most rectangles put in one shape request: well below what fits into
// a request of the X protocol's basic maximum length (256 KiB).
constexpr int RectsPerRequest = 16384;

// Shapes `window` to `region` (its own coordinates, in device-independent
// pixels); an empty region shows the whole window. Where a large outline
// cannot be set exactly (no X11, no SHAPE extension, an error), the window
// gets the outline's bounding rectangle, so that it stays visible, and the
// kovra.skins logging category says why.
void apply(QWidget *window, const QRegion &region);
} // namespace WindowShape

} // namespace kovra
