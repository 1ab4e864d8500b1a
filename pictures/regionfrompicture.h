#pragma once

#include <QImage>
#include <QRegion>

// The outline of a skin picture: every pixel whose colour differs in any bit
// from the colour of pixel (0, 0) belongs to it. The region is exactly the
// union of the picture's opaque runs, row by row; an empty region means the
// picture has none (every pixel has the key colour, or it has no pixels),
// and the window then shows its whole rectangle.
//
// A picture that carries transparency of its own (an alpha channel with at
// least one pixel less than opaque) is cut by that instead: its outline is
// every pixel with alpha at 50 % or more, and the key colour plays no part.
QRegion RegionFromPicture(const QImage &picture);

// The picture carries transparency of its own, as above.
bool OutlineFromAlpha(const QImage &picture);
