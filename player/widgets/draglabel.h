#pragma once

#include <QLabel>
#include <QPoint>

namespace kovra {

// The drag handle of a borderless window: any mouse button pressed on it
// moves the window, as grabbing a title bar would. The window manager does
// the move where it can; where it refuses (no window manager, some
// compositors), the window follows the mouse until the button is released.
class DragLabel : public QLabel {
    Q_OBJECT
public:
    explicit DragLabel(const QString &text, QWidget *parent = nullptr);

    // True while the window follows the mouse itself.
    bool followingMouse() const { return m_following; }

signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A right-button press here moves the window; the window's menu, which
    // the same press would open, stays closed.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_following = false;
    QPoint m_grabOffset; // mouse position relative to the window's top-left corner
};

} // namespace kovra
