/*
 * Turns a Windows metafile into an opaque image on white, using ImageMagick within a memory
 * budget. render() first refuses a file whose header declares too large a size, then sets the
 * library's limits, decodes, and checks the real size before it allocates its own image. A file
 * without the placeable header declares no size, so for it only the limits and the second check
 * apply.
 */
#include "wmfrenderer.h"

#include <QtEndian>
#include <cstring>
#include <memory>
#include <wand/MagickWand.h>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// The library is started once, but the limits are set at each call because maxBytes may differ. A
// pixel counts as 4 bytes: 64 MiB allows 16,777,216 pixels.
void startMagick(qint64 maxBytes) {
    static bool started = false;
    if (!started) {
        MagickWandGenesis();
        started = true;
    }
    // ImageMagick refuses, instead of allocating, any canvas past these; a
    // metafile may declare any extent it likes.
    const auto pixels = MagickSizeType(maxBytes / 4);
    MagickSetResourceLimit(AreaResource, pixels);
    MagickSetResourceLimit(MemoryResource, MagickSizeType(maxBytes));
    MagickSetResourceLimit(MapResource, MagickSizeType(maxBytes));
    // With no disk allowance, a canvas beyond the memory limits fails instead of spilling into a
    // file.
    MagickSetResourceLimit(DiskResource, 0);
    MagickSetResourceLimit(WidthResource, 32767);
    MagickSetResourceLimit(HeightResource, 32767);
}

struct WandDeleter {
    void operator()(MagickWand *w) const { DestroyMagickWand(w); }
};
struct PixelDeleter {
    void operator()(PixelWand *p) const { DestroyPixelWand(p); }
};

// The sides are tested before the product, which therefore stays at or below 32767 * 32767 * 4 =
// 4,294,705,156: too much for 32 bits, but no trouble for qint64.
bool fits(qint64 width, qint64 height, qint64 maxBytes) {
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           width * height * 4 <= maxBytes;
}

} // namespace

QSize WmfRenderer::declaredSize(const QByteArray &data) {
    if (data.size() < 22)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    if (qFromLittleEndian<quint32>(p) != kPlaceableKey)
        return {};
    const qint64 left = qFromLittleEndian<qint16>(p + 6);
    const qint64 top = qFromLittleEndian<qint16>(p + 8);
    const qint64 right = qFromLittleEndian<qint16>(p + 10);
    const qint64 bottom = qFromLittleEndian<qint16>(p + 12);
    const qint64 inch = qFromLittleEndian<quint16>(p + 14);
    // 0 x 0 counts as a valid QSize, unlike the empty result for a missing header, so render()
    // checks it with fits() and refuses the file.
    if (inch == 0)
        return QSize(0, 0);
    // Converts metafile units to pixels at 96 per inch: a width of 2880 units at 1440 per inch
    // gives 192. qAbs accepts corners given in either order.
    const qint64 w = qAbs(right - left) * 96 / inch;
    const qint64 h = qAbs(bottom - top) * 96 / inch;
    return QSize(int(qMin<qint64>(w, 1 << 30)), int(qMin<qint64>(h, 1 << 30)));
}

QImage WmfRenderer::render(const QByteArray &data, qint64 maxBytes) {
    const QSize declared = declaredSize(data);
    if (declared.isValid() && !fits(declared.width(), declared.height(), maxBytes))
        return {};
    startMagick(maxBytes);

    std::unique_ptr<MagickWand, WandDeleter> wand(NewMagickWand());
    std::unique_ptr<PixelWand, PixelDeleter> white(NewPixelWand());
    PixelSetColor(white.get(), "white");
    MagickSetBackgroundColor(wand.get(), white.get());
    MagickSetResolution(wand.get(), 96, 96);
    MagickSetAntialias(wand.get(), MagickFalse);
    // Must come before the read: a blob has no file name whose extension could tell the format.
    MagickSetFormat(wand.get(), "WMF");
    if (MagickReadImageBlob(wand.get(), data.constData(), size_t(data.size())) == MagickFalse)
        return {};
    // After a reset, the next image is the first one; the call fails when the decoder produced
    // none.
    MagickResetIterator(wand.get());
    if (MagickNextImage(wand.get()) == MagickFalse)
        return {};
    const qint64 w = qint64(MagickGetImageWidth(wand.get()));
    const qint64 h = qint64(MagickGetImageHeight(wand.get()));
    if (!fits(w, h, maxBytes))
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // BGRA bytes are QImage's ARGB32 words on a little-endian machine; the
    // rows of a QImage of 4-byte pixels are never padded.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA export assumes little endian");
    if (MagickExportImagePixels(wand.get(), 0, 0, size_t(w), size_t(h), "BGRA", CharPixel,
                                image.bits()) == MagickFalse)
        return {};
    // The metafile's own unpainted pixels come out transparent; show them
    // on white, as a window would.
    QImage opaque(image.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the loop below writes only the painted ones.
    opaque.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        // Any alpha other than 0 becomes fully opaque, without blending: 0x40336699 turns into
        // 0xFF336699.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(src[x]) != 0)
                dst[x] = src[x] | 0xFF000000u;
    }
    return opaque;
}
