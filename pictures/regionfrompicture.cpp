#include "regionfrompicture.h"

#include <QList>
#include <QRect>

namespace {

// Pixels compared as stored: 32 bits, alpha included, so a pixel that
// differs from the key in any bit is opaque.
QImage asArgb32(const QImage &picture) {
    if (picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Appends the runs of one row that belong to the outline as [left, right)
// pairs.
template <class Inside> void rowRuns(const QRgb *row, int width, Inside inside, QList<int> &runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && !inside(row[x]))
            ++x;
        if (x == width)
            break;
        const int start = x;
        while (x < width && inside(row[x]))
            ++x;
        runs << start << x;
    }
}

} // namespace

bool OutlineFromAlpha(const QImage &picture) {
    if (picture.isNull() || !picture.hasAlphaChannel())
        return false;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

namespace {

template <class Inside> QRegion regionOf(const QImage &image, Inside inside) {
    const int width = image.width();

    // One band per run of identical rows: rows with the same runs grow the
    // band's rectangles downward instead of adding new ones, which keeps the
    // rectangle list as short as the window system would make it. The list
    // comes out sorted by top, then left, with no two rectangles touching
    // side by side, as QRegion::setRects requires.
    QList<QRect> rects;
    QList<int> runs;
    QList<int> bandRuns;
    qsizetype bandStart = 0;
    for (int y = 0; y < image.height(); ++y) {
        rowRuns(reinterpret_cast<const QRgb *>(image.constScanLine(y)), width, inside, runs);
        if (!runs.isEmpty() && runs == bandRuns && rects.last().bottom() == y - 1) {
            for (qsizetype i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        bandRuns = runs;
        bandStart = rects.size();
        for (qsizetype i = 0; i < runs.size(); i += 2)
            rects << QRect(QPoint(runs[i], y), QPoint(runs[i + 1] - 1, y));
    }
    QRegion region;
    if (!rects.isEmpty())
        region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

} // namespace

QRegion RegionFromPicture(const QImage &picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QRegion();
    const QImage image = asArgb32(picture);
    const QRgb key = reinterpret_cast<const QRgb *>(image.constScanLine(0))[0];
    return regionOf(image, [key](QRgb pixel) { return pixel != key; });
}

QRegion RegionFromAlpha(const QImage &picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QRegion();
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    return regionOf(image, [](QRgb pixel) { return qAlpha(pixel) >= kOutlineAlpha; });
}

QRegion OutlineOfPicture(const QImage &picture) {
    return OutlineFromAlpha(picture) ? RegionFromAlpha(picture) : RegionFromPicture(picture);
}
