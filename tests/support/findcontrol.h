#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

// Window tests find controls as a screen reader does: by their role and
// accessible name (a label's or button's text, a box's caption, unless it
// was given another), on that window itself, not on a window it owns; a
// window it owns is found by its own name (its title).
template <class T = QWidget>
T *findByAccessibleName(const QWidget *root, QAccessible::Role role, const QString &name) {
    for (T *w : root->findChildren<T *>()) {
        if (w->window() != root && w->window() != w)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (a && a->role() == role && a->text(QAccessible::Name) == name)
            return w;
    }
    return nullptr;
}

// What a screen reader calls the control, for messages about it.
inline QString spokenName(QWidget *w) {
    QAccessibleInterface *a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    const QString name = a ? a->text(QAccessible::Name) : QString();
    if (!name.isEmpty())
        return name;
    return w ? QStringLiteral("(unnamed %1)").arg(QLatin1String(w->metaObject()->className()))
             : QStringLiteral("(none)");
}
