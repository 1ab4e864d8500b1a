#pragma once

#include <QImage>
#include <QWidget>

namespace skinner {

// The chosen skin picture as Kovra's window would show it: cut by the
// outline the player takes from it (its alpha at 50 %, or its top-left key
// colour) and laid over a grey checkerboard, so that every cut-away pixel
// shows the board and soft edges show blended with it, as a compositing
// desktop shows them. A picture larger than the largest size is shown
// scaled down to fit; the widget takes the shown picture's size.
class OutlinePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kLargest{400, 300};
    // The board's two colours, in squares of kSquare pixels.
    static constexpr QRgb kLightSquare = 0xFFCCCCCC;
    static constexpr QRgb kDarkSquare = 0xFF999999;
    static constexpr int kSquare = 8;

    explicit OutlinePreview(QWidget *parent = nullptr);

    // Shows the picture; a null picture shows nothing and takes no room.
    void setPicture(const QImage &picture);
    // What is shown: the board with the cut picture on it.
    const QImage &shown() const { return m_shown; }

    // The picture over the board at its own size, cut by its outline.
    static QImage compose(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_shown;
};

} // namespace skinner
