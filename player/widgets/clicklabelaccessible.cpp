#include "clicklabelaccessible.h"

#include "clicklabel.h"

namespace kovra {

ClickLabelAccessible::ClickLabelAccessible(ClickLabel *label)
    : QAccessibleWidget(label, QAccessible::Button) {}

QString ClickLabelAccessible::text(QAccessible::Text t) const {
    const auto *label = static_cast<const ClickLabel *>(widget());
    if (t == QAccessible::Name) {
        const QString name = label->accessibleName();
        return name.isEmpty() ? label->text() : name;
    }
    return QAccessibleWidget::text(t);
}

QStringList ClickLabelAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ClickLabelAccessible::doAction(const QString &actionName) {
    // Queued, as a button's animated click is: the command may open a modal
    // dialog, and the screen reader waits for this call to return.
    if (actionName == pressAction())
        QMetaObject::invokeMethod(static_cast<ClickLabel *>(widget()), &ClickLabel::click,
                                  Qt::QueuedConnection);
    else
        QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface *ClickLabelAccessible::factory(const QString &className, QObject *object) {
    // The class name is the qualified one, as moc writes it.
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new ClickLabelAccessible(static_cast<ClickLabel *>(object));
    return nullptr;
}

void ClickLabelAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&ClickLabelAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kovra
