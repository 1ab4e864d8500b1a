#include "scrollbarevents.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace kovra {

ScrollBarEvents::ScrollBarEvents(QScrollBar *bar, std::function<bool(const QKeyEvent &)> passOn)
    : QObject(bar), m_passOn(std::move(passOn)) {
    bar->installEventFilter(this);
}

bool ScrollBarEvents::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        emit gotFocus();
        break;
    case QEvent::FocusOut:
        emit lostFocus();
        break;
    case QEvent::KeyPress: {
        // A key that types a character also makes a key press of its own.
        const auto *key = static_cast<QKeyEvent *>(event);
        emit keyDown();
        if (!key->text().isEmpty())
            emit keyPress();
        // Ignored here, the key goes on to the window.
        if (m_passOn && m_passOn(*key)) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            emit keyUp();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Only seen if the bar takes drops, which it does not: a drop of
        // files from the desktop over it goes on to the window.
        if (event->type() == QEvent::Drop)
            emit dragDrop();
        else
            emit dragOver();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kovra
