#pragma once

#include <QColor>
#include <QWidget>

namespace skinner {

// A rectangle drawn with a one-pixel border and, when its fill style is
// solid, filled with its fill colour; with a transparent fill the window
// shows through inside the border.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class FillStyle { Solid, Transparent };

    explicit Shape(QWidget *parent = nullptr);

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fillColor = Qt::black;
    FillStyle m_fillStyle = FillStyle::Transparent;
};

} // namespace skinner
