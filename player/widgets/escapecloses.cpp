/*
 * Runs a given function when a plain Escape press reaches the window it was installed on, and lets
 * other events through.
 */
#include "escapecloses.h"

#include <QKeyEvent>
#include <QWidget>

EscapeCloses::EscapeCloses(QWidget *window, std::function<void()> close)
    : QObject(window), m_close(std::move(close)) {}

void EscapeCloses::install(QWidget *window, std::function<void()> close) {
    window->installEventFilter(new EscapeCloses(window, std::move(close)));
}

bool EscapeCloses::eventFilter(QObject *watched, QEvent *event) {
    if (watched != parent() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    // The window may be deleted by its close: nothing of it is used after.
    const std::function<void()> close = m_close;
    // The filter is a child of the window and may be destroyed during this call, so the local copy
    // runs, not m_close.
    close();
    return true;
}
