#pragma once

#include <QAccessibleWidget>

namespace kovra {

// How a screen reader sees a window that keeps hidden members (fields it
// reads and writes but never shows): its children are the shown ones only,
// so a screen reader neither lists nor reaches the hidden ones.
class ShownChildrenAccessible : public QAccessibleWidget {
public:
    // The window is seen so from now on.
    static void install(QWidget *window);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    explicit ShownChildrenAccessible(QWidget *window);
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    QList<QWidget *> shownChildren() const;
};

} // namespace kovra
