/*
 * Draws a line inside a widget that setLine() fits to the line's end points.
 */
#include "line.h"

#include "colors.h"

#include <QPainter>

namespace kovra {

Line::Line(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::setLine(int x1, int y1, int x2, int y2) {
    m_p1 = QPoint(x1, y1);
    m_p2 = QPoint(x2, y2);
    setGeometry(QRect(m_p1, m_p2).normalized());
    update();
}

void Line::setBorderColor(quint32 bgr) {
    m_borderColor = bgr;
    update();
}

void Line::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgb(Colors::rgbFromColor(m_borderColor)), 0));
    // The points are in the parent's pixels but painting is in the widget's: a line from (10, 5)
    // to (20, 5) is drawn from (0, 0) to (10, 0).
    const QPoint origin = pos();
    painter.drawLine(m_p1 - origin, m_p2 - origin);
}

} // namespace kovra
