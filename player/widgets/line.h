#pragma once

#include <QPoint>
#include <QWidget>

namespace kovra {

// A straight line between two points of its parent, in the parent's pixels,
// one pixel wide, in a 0x00BBGGRR colour (black at first). The widget covers
// the line's bounding box and takes no mouse input.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget *parent = nullptr);

    void setLine(int x1, int y1, int x2, int y2);
    int x1() const { return m_p1.x(); }
    int y1() const { return m_p1.y(); }
    int x2() const { return m_p2.x(); }
    int y2() const { return m_p2.y(); }

    void setBorderColor(quint32 bgr);
    quint32 borderColor() const { return m_borderColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_p1;
    QPoint m_p2;
    quint32 m_borderColor = 0;
};

} // namespace kovra
