/*
 * Assembles metafile and cursor bytes by hand and paints a reference image of the same boxes. The
 * two metafile writers collect their records first, because the header in front of them states
 * sizes and totals known only afterwards. Both writers and the reference image draw one shared box
 * list, so background and paint order agree.
 */
#include "picturefixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>

namespace {

// GDI colours are 0x00BBGGRR.
quint32 colorRef(QRgb rgb) {
    // For example, qRgb(200, 40, 10) becomes 0x000A28C8.
    return quint32(qRed(rgb)) | quint32(qGreen(rgb)) << 8 | quint32(qBlue(rgb)) << 16;
}

QList<PictureFixtures::Box> withBackground(QSize size, QRgb background,
                                           const QList<PictureFixtures::Box> &boxes) {
    // The background must come first: later boxes paint over it.
    QList<PictureFixtures::Box> all{{QRect(QPoint(0, 0), size), background}};
    all += boxes;
    return all;
}

QDataStream &le(QDataStream &s) {
    // QDataStream writes big-endian by default, so this has to run before the first value.
    s.setByteOrder(QDataStream::LittleEndian);
    return s;
}

} // namespace

QByteArray PictureFixtures::wmf(QSize size, QRgb background, const QList<Box> &boxes) {
    QByteArray records;
    QDataStream r(&records, QIODevice::WriteOnly);
    le(r);
    quint32 maxRecord = 0;
    auto record = [&](quint16 function, const QList<qint16> &params) {
        // Sizes count 16-bit words: two for the size itself, one for the function, then the
        // parameters.
        const quint32 words = 3 + params.size();
        maxRecord = qMax(maxRecord, words);
        r << words << function;
        for (qint16 p : params)
            r << p;
    };
    auto color = [](QRgb rgb) {
        const quint32 c = colorRef(rgb);
        return QList<qint16>{qint16(c & 0xFFFF), qint16(c >> 16)};
    };
    // Parameters go in reverse order of the GDI call, so height precedes width and bottom precedes
    // left.
    record(0x020B, {0, 0});                                        // SETWINDOWORG
    record(0x020C, {qint16(size.height()), qint16(size.width())}); // SETWINDOWEXT
    record(0x02FA, QList<qint16>{5, 0, 0} + color(0));             // CREATEPENINDIRECT null
    record(0x012D, {0});                                           // SELECTOBJECT pen
    for (const Box &b : withBackground(size, background, boxes)) {
        record(0x02FC, QList<qint16>{0} + color(b.color) + QList<qint16>{0}); // solid brush
        // The pen holds object slot 0, so each brush gets slot 1, which the delete below frees for
        // the next box.
        record(0x012D, {1});
        // A null pen leaves the right and bottom edge unpainted, so the
        // rectangle reaches one unit further.
        const QRect &q = b.rect;
        // QRect(4, 5, 20, 10) has the inclusive bottom 14 and right 23, so 16, 25, 5, 4 are
        // written.
        record(0x041B, {qint16(q.bottom() + 2), qint16(q.right() + 2), qint16(q.top()),
                        qint16(q.left())}); // RECTANGLE
        record(0x01F0, {1});                // DELETEOBJECT
    }
    record(0x0000, {}); // EOF

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    const QList<quint16> placeable{
        0xCDD7, 0x9AC6, 0, 0, 0, quint16(size.width()), quint16(size.height()), 96, 0, 0};
    // XOR of the ten words before it; a 40 x 30 picture gives 0x5747.
    quint16 checksum = 0;
    for (quint16 w : placeable) {
        s << w;
        checksum ^= w;
    }
    s << checksum;
    // Counts the 9-word standard header and the records, but not the 22-byte placeable header.
    const quint32 totalWords = 9 + records.size() / 2;
    s << quint16(1) << quint16(9) << quint16(0x0300) << totalWords << quint16(2) << maxRecord
      << quint16(0);
    out += records;
    return out;
}

QByteArray PictureFixtures::emf(QSize size, QRgb background, const QList<Box> &boxes) {
    QByteArray records;
    QDataStream r(&records, QIODevice::WriteOnly);
    le(r);
    quint32 count = 1; // the header
    auto record = [&](quint32 type, const QList<quint32> &params) {
        // Unlike in the wmf, sizes are in bytes and include the 8 bytes of type and size.
        r << type << quint32(8 + 4 * params.size());
        for (quint32 p : params)
            r << p;
        ++count;
    };
    auto rect = [](const QRect &q) {
        // Like the wmf above: with a null pen the box reaches one unit further.
        return QList<quint32>{quint32(q.left()), quint32(q.top()), quint32(q.right() + 2),
                              quint32(q.bottom() + 2)};
    };
    record(37, {0x80000008}); // SELECTOBJECT the stock null pen
    for (const Box &b : withBackground(size, background, boxes)) {
        // Handle 1 is the first usable one, as index 0 stands for the metafile itself; hence the 2
        // handles in the header.
        record(39, {1, 0, colorRef(b.color), 0}); // CREATEBRUSHINDIRECT solid
        record(37, {1});                          // SELECTOBJECT
        record(43, rect(b.rect));                 // RECTANGLE
        record(40, {1});                          // DELETEOBJECT
    }
    // No palette entries; the last value repeats this record's own size, 8 + 12 = 20 bytes.
    record(14, {0, 16, 20}); // EOF

    const quint32 headerSize = 88;
    const quint32 bytes = headerSize + records.size();
    // A reference device of 960 x 960 pixels on 254 x 254 mm: 96 dpi.
    const quint32 w = size.width(), h = size.height();
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    // Width and height must be at least 1, or the unsigned subtractions wrap. A width of 40 gives
    // the inclusive frame edge 1057.
    s << quint32(1) << headerSize << 0u << 0u << w - 1 << h - 1 // bounds, inclusive
      << 0u << 0u << (w * 2540 / 96) - 1 << (h * 2540 / 96) - 1 // frame, 0.01 mm
      << quint32(0x464D4520) << quint32(0x10000) << bytes << count << quint16(2) << quint16(0) << 0u
      << 0u << 0u << 960u << 960u << 254u << 254u;
    out += records;
    return out;
}

QByteArray PictureFixtures::cur(const QImage &image, QPoint hotSpot) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    // One mask bit per pixel, with rows padded to 32 bits: 40 pixels take 8 bytes.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray bitmap;
    QDataStream b(&bitmap, QIODevice::WriteOnly);
    le(b);
    // The declared height is doubled because it covers the colour rows and the mask rows.
    b << quint32(40) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << 0u
      << quint32(w * h * 4 + maskStride * h) << 0u << 0u << 0u << 0u;
    // Rows are stored bottom-up.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            b << quint32(img.pixel(x, y) | 0xFF000000u);
    bitmap += QByteArray(maskStride * h, '\0'); // every pixel shown

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    // A side of 256 is stored as 0, which the format reads as 256. The bitmap starts at 22, after
    // the 6-byte header and one 16-byte entry.
    s << quint16(0) << quint16(2) << quint16(1) << quint8(w & 0xFF) << quint8(h & 0xFF) << quint8(0)
      << quint8(0) << quint16(hotSpot.x()) << quint16(hotSpot.y()) << quint32(bitmap.size())
      << quint32(22);
    out += bitmap;
    return out;
}

QImage PictureFixtures::expected(QSize size, QRgb background, const QList<Box> &boxes) {
    // The pixels start uninitialised; the background box, painted first, sets every one.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    for (const Box &b : withBackground(size, background, boxes))
        p.fillRect(b.rect, QColor(b.color));
    return img;
}
