#include "emfrenderer.h"

#include "aliasedcanvas.h"
#include "sharedlibrary.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cmath>
#include <emf2svg.h>

namespace {

constexpr quint32 kHeaderType = 1;
constexpr quint32 kSignature = 0x464D4520; // " EMF"
constexpr int kHeaderMinSize = 88;
constexpr quint32 kEof = 14;
constexpr quint32 kSetMetaRgn = 67; // draws nothing

qint64 i32(const QByteArray &data, int offset) {
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(data.constData()) + offset);
}

struct Header {
    qint64 boundsWidth, boundsHeight; // device pixels, from inclusive bounds
    qint64 frameWidth, frameHeight;   // 0.01 mm, inclusive frame
    qint64 deviceWidth, mmWidth;      // reference device: pixels and mm
};

bool readHeader(const QByteArray &data, Header *h) {
    if (data.size() < kHeaderMinSize || quint32(i32(data, 0)) != kHeaderType ||
        quint32(i32(data, 40)) != kSignature)
        return false;
    h->boundsWidth = i32(data, 16) - i32(data, 8) + 1;
    h->boundsHeight = i32(data, 20) - i32(data, 12) + 1;
    h->frameWidth = i32(data, 32) - i32(data, 24);
    h->frameHeight = i32(data, 36) - i32(data, 28);
    h->deviceWidth = i32(data, 72);
    h->mmWidth = i32(data, 80);
    return true;
}

bool isTextRecord(quint32 type) {
    // EXTTEXTOUTA/W, POLYTEXTOUTA/W, SMALLTEXTOUT
    return type == 83 || type == 84 || type == 96 || type == 97 || type == 108;
}

// What the converter is given: the metafile up to and including its
// end-of-file record, with text records turned into records that draw
// nothing, followed by zeros; empty when the metafile is refused.
// The converter trusts the header's description and each record's size, so
// a metafile whose header or records reach past its end is refused. For
// text it asks the font library and then shuts that library down, under the
// feet of the program's own fonts; a skin picture is drawn without its text.
QByteArray prepared(const QByteArray &data) {
    const qint64 headerSize = quint32(i32(data, 4));
    if (headerSize < kHeaderMinSize || headerSize > data.size() || headerSize % 4 != 0)
        return {};
    const qint64 descriptionChars = quint32(i32(data, 60));
    const qint64 descriptionOffset = quint32(i32(data, 64));
    if (descriptionChars > 0 && (descriptionOffset < kHeaderMinSize ||
                                 descriptionOffset + 2 * descriptionChars > headerSize))
        return {};
    QByteArray out = data;
    qint64 at = headerSize;
    while (at + 8 <= data.size()) {
        const quint32 type = quint32(i32(data, int(at)));
        const qint64 size = quint32(i32(data, int(at + 4)));
        if (size < 8 || size % 4 != 0 || at + size > data.size())
            return {};
        if (isTextRecord(type))
            qToLittleEndian<quint32>(kSetMetaRgn, out.data() + at);
        at += size;
        if (type == kEof) {
            out.truncate(qsizetype(at));
            // Zeros after the end keep a record that reads a little past
            // itself inside the buffer.
            out.append(QByteArray(4096, '\0'));
            return out;
        }
    }
    return {};
}

// Pixels of the reference device per pixel at 96 dpi.
double deviceScale(const Header &h) {
    if (h.deviceWidth <= 0 || h.mmWidth <= 0)
        return 1.0;
    const double dpi = double(h.deviceWidth) * 25.4 / double(h.mmWidth);
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

// libemf2svg and ImageMagick's metafile reader (libwmf) both bring a
// function named wmf_free; linked into one namespace, libwmf ends up calling
// the other one and crashes. Opened locally, libemf2svg and its helpers keep
// their names to themselves.
struct Emf2Svg {
    decltype(&::emf2svg) convert = nullptr;
};
const LazyLibrary<Emf2Svg> emf2svgLibrary("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL,
                                          [](const SharedLibrary &library, Emf2Svg &table) {
                                              return library.resolve(table.convert, "emf2svg");
                                          });

bool fits(qint64 w, qint64 h, qint64 maxBytes) {
    return w > 0 && h > 0 && w <= 32767 && h <= 32767 && w * h * 4 <= maxBytes;
}

} // namespace

QSize EmfRenderer::declaredSize(const QByteArray &data) {
    Header h{};
    if (!readHeader(data, &h))
        return {};
    qint64 w = 0, ht = 0;
    if (h.frameWidth > 0 && h.frameHeight > 0) {
        w = std::llround(double(h.frameWidth) * 96.0 / 2540.0);
        ht = std::llround(double(h.frameHeight) * 96.0 / 2540.0);
    } else {
        const double s = deviceScale(h);
        w = std::llround(double(h.boundsWidth) / s);
        ht = std::llround(double(h.boundsHeight) / s);
    }
    return QSize(int(qBound<qint64>(0, w, qint64(1) << 30)),
                 int(qBound<qint64>(0, ht, qint64(1) << 30)));
}

QImage EmfRenderer::render(const QByteArray &data, qint64 maxBytes) {
    Header header{};
    if (!readHeader(data, &header))
        return {};
    const QSize size = declaredSize(data);
    if (!fits(size.width(), size.height(), maxBytes))
        return {};

    QByteArray input = prepared(data); // the converter takes a writable buffer
    if (input.isEmpty())
        return {};
    const qsizetype length = input.size() - 4096;
    char empty[] = "";
    generatorOptions options{};
    options.nameSpace = empty;
    options.verbose = false;
    options.emfplus = false; // dual files carry plain records as well
    options.svgDelimiter = true;
    char *out = nullptr;
    size_t outLength = 0;
    const Emf2Svg *converter = emf2svgLibrary.get();
    if (!converter)
        return {};
    const int ok = converter->convert(input.data(), size_t(length), &out, &outLength, &options);
    const QByteArray svg = out ? QByteArray(out, qsizetype(outLength)) : QByteArray();
    free(out);
    if (!ok || svg.isEmpty())
        return {};

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    // The converter writes coordinates of the reference device, moved so
    // that the bounds start at the origin.
    const double s = deviceScale(header);
    renderer.setViewBox(QRectF(0, 0, size.width() * s, size.height() * s));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    AliasedCanvas canvas(&image);
    QPainter painter(&canvas);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}
