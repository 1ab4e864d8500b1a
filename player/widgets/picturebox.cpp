#include "picturebox.h"

#include "desktopblending.h"
#include "pictureface.h"

#include <QPainter>

namespace kovra {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
    // A compositing manager that starts or stops changes how soft edges
    // can be painted.
    connect(&DesktopBlending::instance(), &DesktopBlending::changed, this, [this] {
        paintFace();
        update();
    });
}

void PictureBox::setPicture(const QImage &picture) {
    m_picture = picture;
    paintFace();
    resize(picture.size());
    update();
}

void PictureBox::paintFace() {
    m_face = PictureFace::of(m_picture, DesktopBlending::instance().available()
                                            ? PictureFace::Edges::Soft
                                            : PictureFace::Edges::Solid);
    m_scaled.setPicture(m_face);
}

void PictureBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // An image of the painter's own ratio is copied, not scaled again.
    painter.drawImage(QPointF(0, 0), m_scaled.at(devicePixelRatioF()));
}

} // namespace kovra
