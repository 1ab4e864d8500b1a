#include "svgpicture.h"

#include "aliasedcanvas.h"
#include "regionfrompicture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// How far into the text the <svg element may start, past an XML
// declaration, comments and a document type.
constexpr qsizetype kSvgStartWithin = 64 * 1024;

} // namespace

bool SvgPicture::isSvg(const QByteArray &data) {
    qsizetype at = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < data.size() &&
           (data[at] == ' ' || data[at] == '\t' || data[at] == '\r' || data[at] == '\n'))
        ++at;
    if (at >= data.size() || data[at] != '<')
        return false;
    const qsizetype svg = data.indexOf("<svg", at);
    return svg >= 0 && svg < kSvgStartWithin;
}

QImage SvgPicture::render(const QByteArray &data, qint64 maxBytes) {
    if (!isSvg(data))
        return {};
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty() || qint64(size.width()) * size.height() * 4 > maxBytes)
        return {};

    QImage soft(size, QImage::Format_ARGB32_Premultiplied);
    if (soft.isNull())
        return {};
    soft.fill(Qt::transparent);
    {
        QPainter painter(&soft);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QImage argb = soft.convertToFormat(QImage::Format_ARGB32);
    if (OutlineFromAlpha(argb))
        return argb;

    // Nothing transparent: the key colour gives the outline, and blended
    // edges would put colours near it round every shape.
    QImage exact(size, QImage::Format_RGB32);
    exact.fill(Qt::white);
    AliasedCanvas canvas(&exact);
    QPainter painter(&canvas);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return exact;
}
