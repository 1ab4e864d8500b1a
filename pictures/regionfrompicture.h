#pragma once

#include <QImage>
#include <QRegion>

// The outline of a skin picture: every pixel whose colour differs in any bit
// from the colour of pixel (0, 0) belongs to it. The region is exactly the
// union of the picture's opaque runs, row by row; an empty region means the
// picture has none (every pixel has the key colour, or it has no pixels),
// and the window then shows its whole rectangle.
QRegion RegionFromPicture(const QImage &picture);

// The least alpha of a pixel inside an outline by transparency: 50 %.
constexpr int kOutlineAlpha = 128;

// The outline by transparency: every pixel with alpha at 50 % or more.
QRegion RegionFromAlpha(const QImage &picture);

// The picture carries transparency of its own: an alpha channel with at
// least one pixel less than opaque.
bool OutlineFromAlpha(const QImage &picture);

// A skin picture's outline: by its alpha when it carries transparency of
// its own, else by its key colour.
QRegion OutlineOfPicture(const QImage &picture);
