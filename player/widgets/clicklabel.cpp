/*
 * Turns a text label into a button for mouse and keyboard. A press records whether the left button
 * went down, and the release that follows emits clicked() if it lands inside the label; Space,
 * Return and Enter emit it on the key press itself. Painting adds the focus frame on top of the
 * label's own drawing.
 */
#include "clicklabel.h"

#include "clicklabelaccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kovra {

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Tab only: a click must not move the focus off the window's keys.
    setFocusPolicy(Qt::TabFocus);
    ClickLabelAccessible::install();
}

void ClickLabel::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event) {
    // The keypad's Enter arrives with KeypadModifier set, so that flag is masked out before the
    // test for no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        // A held key is still taken here, but its repeats do not run the command again.
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    // Every other key goes on to the window.
    event->ignore();
}

void ClickLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(foregroundRole()), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kovra
