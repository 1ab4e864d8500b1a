#include "picturebox.h"

#include "desktopblending.h"
#include "pictureface.h"

#include <QPainter>

namespace kovra {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage &picture) {
    m_picture = picture;
    m_face = PictureFace::of(picture, DesktopBlending::available() ? PictureFace::Edges::Soft
                                                                   : PictureFace::Edges::Solid);
    resize(picture.size());
    update();
}

void PictureBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
}

} // namespace kovra
