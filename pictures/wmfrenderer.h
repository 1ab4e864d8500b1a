#pragma once

#include <QByteArray>
#include <QImage>

// Draws a Windows metafile (placeable or not) at its natural size at 96 dpi
// through ImageMagick, without anti-aliasing so that every pixel keeps the
// exact colour the metafile names. Unpainted pixels are white.
class WmfRenderer {
public:
    // The picture, or a null image when the data is no metafile that can be
    // drawn or its picture would need more than maxBytes.
    static QImage render(const QByteArray &data, qint64 maxBytes);
    // The size a placeable header declares at 96 dpi; an invalid size when
    // there is no placeable header.
    static QSize declaredSize(const QByteArray &data);
};
