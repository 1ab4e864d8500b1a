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

// As apply, with the outline also given in device pixels as it is painted
// at the window's device pixel ratio. Qt scales a mask rectangle by
// rectangle, each corner rounded on its own: at a fractional ratio that
// leaves seams and steps the painting does not have. There, on X11, the
// window gets `painted` itself. Elsewhere (whole ratios, Wayland) the
// window system gets `region` scaled by Qt.
void applyScaled(QWidget *window, const QRegion &region, const QRegion &painted);

// Gives the window its size, and a size a window manager keeps. At a
// fractional ratio Qt asks for resize steps of the rounded-up ratio from a
// base of minus that, so a window manager that keeps to the steps cuts an
// odd device width or height by a pixel (Openbox does): the window's own
// size as its base size makes the size itself one of the steps.
void resize(QWidget *window, const QSize &size);
} // namespace WindowShape

} // namespace kovra
