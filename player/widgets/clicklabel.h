#pragma once

#include <QLabel>

namespace kovra {

// A label that serves as a button: transparent, so the skin shows through,
// and clicked() on a left-button press and release inside it. Screen
// readers see it as a button named by its caption (ClickLabelAccessible).
// Tab reaches it; while it has the focus a dotted frame in its own text
// colour (the skin's) marks it, and Space or Return runs it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Runs the label's command as a mouse click on it would.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace kovra
