#pragma once

#include <QWidget>

namespace kovra {

// A frame drawn on a window: a rectangle or rounded rectangle with a border
// and an optional solid fill. Colours are 0x00BBGGRR; the frame starts black
// with a transparent fill and a border one pixel wide. It takes no mouse
// input, so labels beneath it stay clickable.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget *parent = nullptr);

    void setBorderColor(quint32 bgr);
    quint32 borderColor() const { return m_borderColor; }
    void setFillColor(quint32 bgr);
    quint32 fillColor() const { return m_fillColor; }
    void setFillStyleSolid(bool solid);
    bool fillStyleSolid() const { return m_fillSolid; }
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }
    void setRounded(bool rounded);
    bool rounded() const { return m_rounded; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_borderColor = 0;
    quint32 m_fillColor = 0;
    bool m_fillSolid = false;
    int m_borderWidth = 1;
    bool m_rounded = false;
};

} // namespace kovra
