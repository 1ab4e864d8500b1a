#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Draws an enhanced metafile at its natural size at 96 dpi: the metafile is
// turned into SVG by libemf2svg and drawn with QtSvg on an AliasedCanvas,
// so no edge is blended. Unpainted pixels are white.
class EmfRenderer {
public:
    // The picture, or a null image when the data is no enhanced metafile
    // that can be drawn or its picture would need more than maxBytes.
    static QImage render(const QByteArray &data, qint64 maxBytes);
    // The size that the header's frame (or, without one, its bounds) gives at
    // 96 dpi; an invalid size when the data has no enhanced metafile header.
    static QSize declaredSize(const QByteArray &data);
};
