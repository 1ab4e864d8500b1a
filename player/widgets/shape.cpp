/*
 * Paints a frame from a few stored properties: each setter saves its value and calls update(), and
 * paintEvent() reads them all afresh, so the setters may be called in any order.
 */
#include "shape.h"

#include "colors.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace kovra {

Shape::Shape(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBorderColor(quint32 bgr) {
    m_borderColor = bgr;
    update();
}

void Shape::setFillColor(quint32 bgr) {
    m_fillColor = bgr;
    update();
}

void Shape::setFillStyleSolid(bool solid) {
    m_fillSolid = solid;
    update();
}

void Shape::setBorderWidth(int width) {
    m_borderWidth = std::max(0, width);
    update();
}

void Shape::setRounded(bool rounded) {
    m_rounded = rounded;
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_rounded);
    // The border lies inside the widget's rectangle, however wide it is.
    const qreal half = m_borderWidth / 2.0;
    // A pen is centred on the path it strokes. A border of 3 in a 100 x 40 widget gives a 97 x 37
    // frame at 1.5, 1.5, and its stroke ends exactly at the widget's edges.
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_borderWidth > 0) {
        QPen pen(QColor::fromRgb(Colors::rgbFromColor(m_borderColor)), m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        // Width 0 needs NoPen: QPen would draw a zero width as a line one pixel wide.
        painter.setPen(Qt::NoPen);
    }
    if (m_fillSolid)
        painter.setBrush(QColor::fromRgb(Colors::rgbFromColor(m_fillColor)));
    else
        painter.setBrush(Qt::NoBrush);
    if (m_rounded) {
        const qreal radius = std::min(frame.width(), frame.height()) / 6.0;
        painter.drawRoundedRect(frame, radius, radius);
    } else {
        painter.drawRect(frame);
    }
}

} // namespace kovra
