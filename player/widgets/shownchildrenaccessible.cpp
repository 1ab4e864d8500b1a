/*
 * Gives marked windows an accessibility interface that leaves out their hidden child widgets.
 * install() registers the factory once, marks the window and discards an interface of another
 * kind; Qt then asks factory(), which answers null for unmarked objects so that they keep their
 * usual interface. Counting, fetching and finding a child all go through shownChildren(), so their
 * indices agree as long as no child is shown or hidden in between.
 */
#include "shownchildrenaccessible.h"

#include <QWidget>

namespace kovra {

namespace {
// Marks the windows seen so; a property, so it goes with the window.
const char *const kShownChildren = "kovraShownChildrenAccessible";
} // namespace

ShownChildrenAccessible::ShownChildrenAccessible(QWidget *window)
    : QAccessibleWidget(window, window->isWindow() ? QAccessible::Window : QAccessible::Client) {}

void ShownChildrenAccessible::install(QWidget *window) {
    static const bool installed = [] {
        QAccessible::installFactory(&ShownChildrenAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kShownChildren, true);
    // An interface Qt made already goes, so the next query makes this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(window);
    if (made && !dynamic_cast<ShownChildrenAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QAccessibleInterface *ShownChildrenAccessible::factory(const QString &, QObject *object) {
    if (!object || !object->isWidgetType() || !object->property(kShownChildren).toBool())
        return nullptr;
    return new ShownChildrenAccessible(static_cast<QWidget *>(object));
}

QList<QWidget *> ShownChildrenAccessible::shownChildren() const {
    QList<QWidget *> shown;
    for (QObject *o : widget()->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // isHidden() concerns the child itself, so the children of a window not yet on screen
        // still count, which isVisible() would deny them.
        if (w && !w->isWindow() && !w->isHidden())
            shown.append(w);
    }
    return shown;
}

int ShownChildrenAccessible::childCount() const {
    return int(shownChildren().size());
}

QAccessibleInterface *ShownChildrenAccessible::child(int index) const {
    const QList<QWidget *> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int ShownChildrenAccessible::indexOfChild(const QAccessibleInterface *child) const {
    if (!child || !child->object())
        return -1;
    // An object that is no widget casts to null, which the list never holds, so the answer is -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

} // namespace kovra
