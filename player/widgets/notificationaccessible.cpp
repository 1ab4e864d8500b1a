/*
 * Gives chosen labels a screen reader interface of their own. describe() stores a details function
 * for each label in a shared map, and the factory answers only for objects found there. The
 * interface reads the label's text and calls that function at each query, so its words are current
 * when announce() raises the events that prompt a screen reader.
 */
#include "notificationaccessible.h"

#include <QHash>
#include <QLabel>

namespace kovra {

namespace {
QHash<const QObject *, std::function<QString()>> &described() {
    static QHash<const QObject *, std::function<QString()>> labels;
    return labels;
}
} // namespace

NotificationAccessible::NotificationAccessible(QWidget *label, std::function<QString()> details)
    : QAccessibleWidget(label, QAccessible::Notification), m_details(std::move(details)) {}

void NotificationAccessible::describe(QWidget *label, std::function<QString()> details) {
    // The static's initialiser runs once, so further labels add map entries but no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&NotificationAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
    described().insert(label, std::move(details));
    // An interface Qt made before this one goes, so the next query makes
    // this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
    if (made && !dynamic_cast<NotificationAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // Without this, a later object at the same address would be taken for the label. The pointer
    // serves only as a key here, as the label is already being destroyed.
    QObject::connect(label, &QObject::destroyed, [label] { described().remove(label); });
}

void NotificationAccessible::announce(QWidget *label) {
    if (!QAccessible::isActive() || !described().contains(label) || !label->isVisible())
        return;
    // The description change goes out before the show event.
    QAccessibleEvent words(label, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&words);
    QAccessibleEvent shown(label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface *NotificationAccessible::factory(const QString &, QObject *object) {
    const auto found = described().constFind(object);
    if (found == described().constEnd() || !object->isWidgetType())
        return nullptr;
    return new NotificationAccessible(static_cast<QWidget *>(object), found.value());
}

QString NotificationAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        // A widget that is not a QLabel falls back to its ordinary accessible name.
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            return label->text();
        return QAccessibleWidget::text(t);
    case QAccessible::Description:
        return m_details ? m_details() : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

} // namespace kovra
