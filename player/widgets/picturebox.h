#pragma once

#include "scaledpicture.h"

#include <QImage>
#include <QWidget>

namespace kovra {

// The skin picture box: shows its picture at its top-left corner, keeps the
// picture as loaded (its pixels decide the window's outline) and always has
// the picture's size. Pixels of the key colour (that of pixel (0, 0)) are
// painted transparent, so that a translucent window is cut out where a mask
// alone does not shape it (Wayland). On a scaled screen the face is painted
// from one copy scaled to the device pixel ratio, device pixel for device
// pixel.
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
    QImage m_picture;
    QImage m_face; // the picture with its key colour made transparent
    ScaledPicture m_scaled;
};

} // namespace kovra
