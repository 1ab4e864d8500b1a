/*
 * Composes the whole preview once, when a picture is set, so that painting merely copies the
 * finished image.
 */
#include "outlinepreview.h"

#include "pictureface.h"
#include "regionfrompicture.h"

#include <QPainter>

namespace skinner {

OutlinePreview::OutlinePreview(QWidget *parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Outline preview"));
}

QImage OutlinePreview::compose(const QImage &picture) {
    if (picture.isNull())
        return {};
    QImage board(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(board.scanLine(y));
        // With squares of 8, pixel (8, 0) gives 1 + 0 and is dark, while (8, 8) gives 1 + 1 and is
        // light.
        for (int x = 0; x < board.width(); ++x)
            row[x] = ((x / kSquare + y / kSquare) % 2) ? kDarkSquare : kLightSquare;
    }
    // An empty outline: the player shows its whole rectangle.
    const QRegion outline = OutlineOfPicture(picture);
    QPainter painter(&board);
    if (!outline.isEmpty())
        painter.setClipRegion(outline);
    painter.drawImage(0, 0, PictureFace::of(picture, PictureFace::Edges::Soft));
    // Painting has to end before the image it draws on is handed back.
    painter.end();
    return board;
}

void OutlinePreview::setPicture(const QImage &picture) {
    m_shown = compose(picture);
    // Scaling follows composing, so the board shrinks too: 800 by 300 becomes 400 by 150, with
    // squares of 4 pixels.
    if (m_shown.width() > kLargest.width() || m_shown.height() > kLargest.height())
        m_shown = m_shown.scaled(kLargest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    resize(m_shown.size());
    setVisible(!m_shown.isNull());
    update();
}

void OutlinePreview::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_shown);
}

} // namespace skinner
