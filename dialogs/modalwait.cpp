#include "modalwait.h"

#include <QCoreApplication>
#include <QEvent>

bool ModalWait::run() {
    if (m_finished)
        return true;
    QCoreApplication::instance()->installEventFilter(this);
    m_loop.exec();
    QCoreApplication::instance()->removeEventFilter(this);
    return m_finished;
}

void ModalWait::finish() {
    m_finished = true;
    m_loop.quit();
}

bool ModalWait::eventFilter(QObject *, QEvent *event) {
    // What the user does comes as spontaneous events; what the program
    // itself sends (a close on quitting, a repaint) still goes through.
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}
