/*
 * Turns metafile bytes into an opaque image through MagickWand functions looked up at run time. A
 * size declared in a placeable header is checked first, before the library is needed. Then the
 * limits are set, the data is decoded, the real size is checked, and the pixels are exported and
 * laid on white. A failure at any of these steps gives a null image.
 */
#include "wmfrenderer.h"

#include "sharedlibrary.h"

#include <QtEndian>
#include <cstring>
#include <memory>
#include <wand/MagickWand.h>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// ImageMagick is opened on the first metafile rather than linked: most runs
// never draw one, and loading it with its dependencies at every start cost
// milliseconds and megabytes. Opened locally, its names stay out of the way
// of the other metafile library (see emfrenderer.cpp).
#define KOVRA_MAGICK_FUNCTIONS(F)                                                                  \
    F(MagickWandGenesis)                                                                           \
    F(MagickSetResourceLimit)                                                                      \
    F(NewMagickWand)                                                                               \
    F(DestroyMagickWand)                                                                           \
    F(NewPixelWand)                                                                                \
    F(DestroyPixelWand)                                                                            \
    F(PixelSetColor)                                                                               \
    F(MagickSetBackgroundColor)                                                                    \
    F(MagickSetResolution)                                                                         \
    F(MagickSetAntialias)                                                                          \
    F(MagickSetFormat)                                                                             \
    F(MagickReadImageBlob)                                                                         \
    F(MagickResetIterator)                                                                         \
    F(MagickNextImage)                                                                             \
    F(MagickGetImageWidth)                                                                         \
    F(MagickGetImageHeight)                                                                        \
    F(MagickExportImagePixels)

// Holds one pointer for each name in the list, typed from the header's own declaration. decltype
// does not evaluate its operand, so no link to the library arises. A name added to the list gets
// both its member here and its lookup in start().
struct Magick {
#define KOVRA_MAGICK_MEMBER(name) decltype(&::name) name = nullptr;
    KOVRA_MAGICK_FUNCTIONS(KOVRA_MAGICK_MEMBER)
#undef KOVRA_MAGICK_MEMBER
};

// Looks the functions up and starts the library.
bool start(const SharedLibrary &library, Magick &m) {
// Each name expands to a lookup followed by &&, and the final true closes the chain. The first
// failed lookup ends it, so the library is started only with every pointer filled in.
#define KOVRA_MAGICK_LOOKUP(name) library.resolve(m.name, #name) &&
    if (!(KOVRA_MAGICK_FUNCTIONS(KOVRA_MAGICK_LOOKUP) true))
        return false;
#undef KOVRA_MAGICK_LOOKUP
    m.MagickWandGenesis();
    return true;
}

const LazyLibrary<Magick> magickLibrary("libMagickWand-6.Q16.so.6", RTLD_NOW | RTLD_LOCAL, start);

// The library's functions, or null when it is missing (no metafile can be
// drawn then).
const Magick *magick() {
    return magickLibrary.get();
}

// The limits belong to the whole process, not to a wand, so they are set again before each picture
// with that call's maxBytes.
const Magick *startMagick(qint64 maxBytes) {
    const Magick *m = magick();
    if (!m)
        return nullptr;
    // ImageMagick refuses, instead of allocating, any canvas past these; a
    // metafile may declare any extent it likes.
    const auto pixels = MagickSizeType(maxBytes / 4);
    // The area limit counts pixels, at 4 bytes each: 256 MiB allows 67,108,864 of them.
    m->MagickSetResourceLimit(AreaResource, pixels);
    m->MagickSetResourceLimit(MemoryResource, MagickSizeType(maxBytes));
    m->MagickSetResourceLimit(MapResource, MagickSizeType(maxBytes));
    // Without room on disk, a canvas too large for memory fails instead of moving to a file.
    m->MagickSetResourceLimit(DiskResource, 0);
    m->MagickSetResourceLimit(WidthResource, 32767);
    m->MagickSetResourceLimit(HeightResource, 32767);
    return m;
}

// Limiting the sides first keeps the product small, but 32767 x 32767 x 4 is about 4.29 billion,
// too much for a 32-bit int, hence the 64-bit parameters.
bool fits(qint64 width, qint64 height, qint64 maxBytes) {
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
           width * height * 4 <= maxBytes;
}

} // namespace

QSize WmfRenderer::declaredSize(const QByteArray &data) {
    // The fields read below end at byte 16, so this length check covers them all.
    if (data.size() < 22)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    if (qFromLittleEndian<quint32>(p) != kPlaceableKey)
        return {};
    // Coordinates are signed 16-bit values and may be negative. Widening them first keeps a
    // difference as large as 65535 exact.
    const qint64 left = qFromLittleEndian<qint16>(p + 6);
    const qint64 top = qFromLittleEndian<qint16>(p + 8);
    const qint64 right = qFromLittleEndian<qint16>(p + 10);
    const qint64 bottom = qFromLittleEndian<qint16>(p + 12);
    const qint64 inch = qFromLittleEndian<quint16>(p + 14);
    // A size of 0 x 0 still counts as valid in Qt, unlike the default QSize. render() therefore
    // takes it as declared and refuses it in fits(), where an invalid size would go on to
    // decoding.
    if (inch == 0)
        return QSize(0, 0);
    // Multiplying before dividing keeps the precision: a width of 2880 units at 1440 per inch
    // gives 2880 * 96 / 1440 = 192 pixels. The absolute value accepts bounds given in reverse
    // order.
    const qint64 w = qAbs(right - left) * 96 / inch;
    const qint64 h = qAbs(bottom - top) * 96 / inch;
    return QSize(int(qMin<qint64>(w, 1 << 30)), int(qMin<qint64>(h, 1 << 30)));
}

QImage WmfRenderer::render(const QByteArray &data, qint64 maxBytes) {
    const QSize declared = declaredSize(data);
    // Data without a placeable header has an invalid size here and passes; its size is checked
    // after decoding.
    if (declared.isValid() && !fits(declared.width(), declared.height(), maxBytes))
        return {};
    const Magick *m = startMagick(maxBytes);
    if (!m)
        return {};

    // The deleters go through the looked-up pointers, and the unique_ptrs release both wands on
    // every return below.
    const auto destroyWand = [m](MagickWand *w) { m->DestroyMagickWand(w); };
    const auto destroyPixel = [m](PixelWand *p) { m->DestroyPixelWand(p); };
    std::unique_ptr<MagickWand, decltype(destroyWand)> wand(m->NewMagickWand(), destroyWand);
    std::unique_ptr<PixelWand, decltype(destroyPixel)> white(m->NewPixelWand(), destroyPixel);
    m->PixelSetColor(white.get(), "white");
    m->MagickSetBackgroundColor(wand.get(), white.get());
    // The metafile is rasterised while it is read, so resolution, background and anti-aliasing
    // must be set before that call.
    m->MagickSetResolution(wand.get(), 96, 96);
    m->MagickSetAntialias(wand.get(), MagickFalse);
    // A blob has no file name to tell its type by, so the format is named.
    m->MagickSetFormat(wand.get(), "WMF");
    if (m->MagickReadImageBlob(wand.get(), data.constData(), size_t(data.size())) == MagickFalse)
        return {};
    // After the reset, the next image is the first one; a wand holding no image fails here.
    m->MagickResetIterator(wand.get());
    if (m->MagickNextImage(wand.get()) == MagickFalse)
        return {};
    const qint64 w = qint64(m->MagickGetImageWidth(wand.get()));
    const qint64 h = qint64(m->MagickGetImageHeight(wand.get()));
    // The decoded size may differ from the declared one, so it is checked before the QImage is
    // allocated and filled.
    if (!fits(w, h, maxBytes))
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // BGRA bytes are QImage's ARGB32 words on a little-endian machine; the
    // rows of a QImage of 4-byte pixels are never padded.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA export assumes little endian");
    if (m->MagickExportImagePixels(wand.get(), 0, 0, size_t(w), size_t(h), "BGRA", CharPixel,
                                   image.bits()) == MagickFalse)
        return {};
    // The metafile's own unpainted pixels come out transparent; show them
    // on white, as a window would.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *dst = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        // Pixels with alpha 0 keep the white ground. Others are made opaque without blending, so
        // 0x80FF0000 becomes 0xFFFF0000 and the colour stays exact.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(src[x]) != 0)
                dst[x] = src[x] | 0xFF000000u;
    }
    return opaque;
}
