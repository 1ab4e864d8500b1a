/*
 * Repaints only when a setter really changes a value, so callers may set the same colour or style
 * repeatedly at little cost.
 */
#include "shape.h"

#include <QPainter>

namespace skinner {

Shape::Shape(QWidget *parent) : QWidget(parent) {}

void Shape::setFillColor(const QColor &color) {
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    update();
}

void Shape::setFillStyle(FillStyle style) {
    if (style == m_fillStyle)
        return;
    m_fillStyle = style;
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // an 83 pixel wide shape needs 82 here to keep its border inside.
    const QRect inside = rect().adjusted(0, 0, -1, -1);
    if (m_fillStyle == FillStyle::Solid)
        painter.fillRect(rect(), m_fillColor);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(inside);
}

} // namespace skinner
