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
}

void PictureBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
}

} // namespace kovra
