#include "pictureloader.h"

#include "emfrenderer.h"
#include "logging.h"
#include "regionfrompicture.h"
#include "regularfile.h"
#include "svgpicture.h"
#include "wmfrenderer.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {

// The raster kinds a skin may use, as Qt's readers name them.
bool isSkinRasterFormat(const QByteArray &format) {
    static const QList<QByteArray> kinds{"bmp", "gif", "jpeg", "jpg", "ico", "cur", "png", "webp"};
    return kinds.contains(format.toLower());
}

quint32 u32(const QByteArray &d, int offset) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(d.constData()) + offset);
}
quint16 u16(const QByteArray &d, int offset) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(d.constData()) + offset);
}

QImage readRaster(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!isSkinRasterFormat(format))
        return {};
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    reader.setAllocationLimit(int(PictureLoader::kMaxImageBytes >> 20));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > PictureLoader::kMaxImageBytes)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A PNG or WebP with transparency of its own keeps it: the outline
    // follows its alpha. An opaque one is cut by the top-left colour as a
    // bitmap is.
    if ((format.toLower() == "png" || format.toLower() == "webp") && image.hasAlphaChannel()) {
        QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        return OutlineFromAlpha(argb) ? argb : argb.convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of an icon or cursor that its mask hides show as white, like
    // the unpainted pixels of a metafile; the outline then follows the
    // picture's own colours.
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            auto *dst = reinterpret_cast<QRgb *>(opaque.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(src[x]) != 0)
                    dst[x] = src[x] | 0xFF000000u;
        }
        return opaque;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

PictureLoader::Kind PictureLoader::kindOf(const QByteArray &data) {
    if (data.size() >= 44 && u32(data, 0) == 1 && u32(data, 40) == 0x464D4520)
        return Kind::Emf;
    if (data.size() >= 4 && u32(data, 0) == 0x9AC6CDD7)
        return Kind::Wmf;
    // A metafile without the placeable header starts with its own header:
    // in memory (1) or on disk (2), nine words long, version 1 or 3.
    if (data.size() >= 18 && (u16(data, 0) == 1 || u16(data, 0) == 2) && u16(data, 2) == 9 &&
        (u16(data, 4) == 0x0100 || u16(data, 4) == 0x0300))
        return Kind::Wmf;
    if (SvgPicture::isSvg(data))
        return Kind::Svg;
    return data.isEmpty() ? Kind::Unknown : Kind::Raster;
}

QImage PictureLoader::loadData(const QByteArray &data) {
    switch (kindOf(data)) {
    case Kind::Emf:
        return EmfRenderer::render(data, kMaxImageBytes);
    case Kind::Wmf:
        return WmfRenderer::render(data, kMaxImageBytes);
    case Kind::Svg:
        return SvgPicture::render(data, kMaxImageBytes);
    case Kind::Raster:
        return readRaster(data);
    case Kind::Unknown:
        break;
    }
    return {};
}

QImage PictureLoader::loadFile(const QString &path) {
    QString error;
    const std::optional<QByteArray> data = RegularFile::read(path, kMaxFileBytes, &error);
    if (!data) {
        qCWarning(kovraSkins).noquote() << "The picture" << path << "was not read:" << error;
        return {};
    }
    QImage picture = loadData(*data);
    static const char *const kinds[] = {"empty", "raster", "Windows metafile", "enhanced metafile",
                                        "SVG"};
    if (picture.isNull())
        qCWarning(kovraSkins).noquote()
            << "The picture" << path << "could not be decoded; kind:" << kinds[int(kindOf(*data))];
    else
        qCDebug(kovraSkins).noquote() << "Loaded the picture" << path << picture.size();
    return picture;
}
