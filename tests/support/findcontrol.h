#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

// Window tests find controls as a screen reader does: by their accessible
// name (a label's or button's text unless it was given another), on that
// window itself, not on a window it owns.
template <class T = QWidget> T *controlNamed(const QWidget *window, const QString &name) {
    for (T *w : window->findChildren<T *>()) {
        if (w->window() != window)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (a && a->text(QAccessible::Name) == name)
            return w;
    }
    return nullptr;
}
