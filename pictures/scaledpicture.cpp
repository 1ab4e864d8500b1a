/*
 * Scales a picture by nearest pixel or by smooth filtering and keeps one result. A request
 * compares its ratio with the kept one and rescales on a change, with the method chosen by
 * counting the picture's colours. The outline goes through the same request, so region and image
 * come from the same pixels. A new picture must clear the sampling, ratio and image together, or
 * the old picture's result would be handed out.
 */
#include "scaledpicture.h"

#include "regionfrompicture.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Device pixel `d` shows the picture pixel under its centre.
QList<int> sources(int deviceLength, int length, qreal ratio) {
    QList<int> out(deviceLength);
    // At ratio 1.5 a length of 2 gives 3 device pixels with sources 0, 1, 1. A length of 3 rounds
    // up to 5, whose last centre falls at 4.5 / 1.5 = 3, one past the end, so the minimum holds it
    // at 2.
    for (int d = 0; d < deviceLength; ++d)
        out[d] = std::min(length - 1, static_cast<int>(std::floor((d + 0.5) / ratio)));
    return out;
}

QImage sharp(const QImage &face, const QSize &size, qreal ratio) {
    const QImage source = face.convertToFormat(QImage::Format_ARGB32);
    QImage out(size, QImage::Format_ARGB32);
    const QList<int> xs = sources(size.width(), source.width(), ratio);
    const QList<int> ys = sources(size.height(), source.height(), ratio);
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(ys[y]));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[xs[x]];
    }
    return out;
}

bool hasSoftEdges(const QImage &face) {
    for (int y = 0; y < face.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(face.constScanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

QImage smooth(const QImage &face, const QSize &size) {
    const QImage source = face.convertToFormat(QImage::Format_ARGB32);
    // Averaging is done on premultiplied pixels so that the colours hidden in transparent pixels
    // do not bleed into the edges.
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    // The source is tested, not the result, because smoothing itself makes partial alpha at the
    // edges of a cut-out.
    if (hasSoftEdges(source))
        return out;
    // A cut-out picture stays cut out: its edge pixels, blended with the
    // transparency beside them, become wholly its own or wholly cut away,
    // as a window system without translucency shows them anyway.
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xFF000000u) : 0u;
    }
    return out;
}

} // namespace

void ScaledPicture::setPicture(const QImage &face) {
    m_face = face;
    m_sampling.reset();
    // No usable ratio is 0, so the next real request rescales.
    m_ratio = 0;
    m_scaled = QImage();
}

ScaledPicture::Sampling ScaledPicture::sampling() {
    if (!m_sampling)
        m_sampling = samplingFor(m_face);
    return *m_sampling;
}

const QImage &ScaledPicture::at(qreal ratio) {
    if (ratio != m_ratio) {
        // At ratio 1 nothing is resampled, so passing Sharp here spares the colour count.
        m_scaled = scaled(m_face, ratio, ratio == 1 ? Sampling::Sharp : sampling());
        m_ratio = ratio;
    }
    return m_scaled;
}

QRegion ScaledPicture::outline(qreal ratio) {
    return RegionFromAlpha(at(ratio));
}

ScaledPicture::Sampling ScaledPicture::samplingFor(const QImage &picture) {
    // Dropping alpha makes pixels that differ only in transparency count as one colour.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(row[x]);
            // The 4097th colour settles it, which bounds the set and ends the scan early.
            if (colours.size() > PhotoColours)
                return Sampling::Smooth;
        }
    }
    return Sampling::Sharp;
}

QSize ScaledPicture::deviceSize(const QSize &size, qreal ratio) {
    // QSize rounds each side to the nearest integer: 3 x 5 at 1.5 becomes 5 x 8.
    return size * ratio;
}

QImage ScaledPicture::scaled(const QImage &face, qreal ratio, Sampling sampling) {
    if (face.isNull() || ratio <= 0)
        return QImage();
    const QSize size = deviceSize(face.size(), ratio);
    QImage out;
    if (ratio == 1)
        out = face.convertToFormat(QImage::Format_ARGB32);
    else if (sampling == Sampling::Smooth)
        out = smooth(face, size);
    else
        out = sharp(face, size, ratio);
    out.setDevicePixelRatio(ratio);
    return out;
}
