#include "pictureface.h"

#include "regionfrompicture.h"

QImage PictureFace::of(const QImage &picture, Edges edges) {
    if (picture.isNull())
        return {};
    QImage face = picture.convertToFormat(QImage::Format_ARGB32);
    if (OutlineFromAlpha(face)) {
        if (edges == Edges::Soft)
            return face;
        // The same half-alpha cut as the outline, so that no pixel inside
        // it is left translucent and none outside it painted.
        for (int y = 0; y < face.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(face.scanLine(y));
            for (int x = 0; x < face.width(); ++x)
                row[x] = qAlpha(row[x]) >= kOutlineAlpha ? row[x] | 0xFF000000u : 0;
        }
        return face;
    }
    const QRgb key = face.pixel(0, 0);
    for (int y = 0; y < face.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if (row[x] == key)
                row[x] = 0;
    }
    return face;
}
