#include "picturebox.h"

#include "regionfrompicture.h"

#include <QPainter>

namespace kovra {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage &picture) {
    m_picture = picture;
    m_face = picture.convertToFormat(QImage::Format_ARGB32);
    // A picture with transparency of its own shows it, soft edges included;
    // others lose their key colour.
    if (!m_face.isNull() && !OutlineFromAlpha(m_face)) {
        const QRgb key = m_face.pixel(0, 0);
        for (int y = 0; y < m_face.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(m_face.scanLine(y));
            for (int x = 0; x < m_face.width(); ++x)
                if (row[x] == key)
                    row[x] = 0;
        }
    }
    m_scaled.setPicture(m_face);
    resize(picture.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // An image of the painter's own ratio is copied, not scaled again.
    painter.drawImage(QPointF(0, 0), m_scaled.at(devicePixelRatioF()));
}

} // namespace kovra
