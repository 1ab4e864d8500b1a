#pragma once

#include "scaledpicture.h"

#include <QImage>
#include <QWidget>

namespace kovra {

// The skin picture box: shows its picture at its top-left corner, keeps the
// picture as loaded (its pixels decide the window's outline) and always has
// the picture's size. Pixels outside the outline (of the key colour, that of
// pixel (0, 0), or below half alpha) are painted transparent, so that a
// translucent window is cut out where a mask alone does not shape it
// (Wayland); soft edges stay translucent where the desktop blends them. On
// a scaled screen the face is painted from one copy scaled to the device
// pixel ratio, device pixel for device pixel.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Replaces the picture and takes its size.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // The outline as painted at `ratio`, in device pixels.
    QRegion deviceOutline(qreal ratio) { return m_scaled.outline(ratio); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFace();

    QImage m_picture;
    QImage m_face; // the picture as painted (PictureFace)
    ScaledPicture m_scaled; // m_face at the device pixel ratio
};

} // namespace kovra
