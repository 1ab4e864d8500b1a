/*
 * Lets a press on the label move its whole window. The press first asks for a system move; if that
 * is refused, it stores the grab point, and mouse moves then place the window until a release.
 */
#include "draglabel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWindow>

namespace kovra {

DragLabel::DragLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void DragLabel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    emit mouseDown(event->button());
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    m_following = true;
    // Measured from the frame because move() places the frame: a press at (500, 300) on a frame at
    // (400, 280) stores (100, 20), and moving to (510, 300) puts the window at (410, 280).
    m_grabOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void DragLabel::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    if (m_following)
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
}

void DragLabel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    m_following = false;
}

void DragLabel::contextMenuEvent(QContextMenuEvent *event) {
    // The Menu key still opens the window's menu from here.
    if (event->reason() == QContextMenuEvent::Mouse)
        event->accept();
    else
        event->ignore();
}

} // namespace kovra
