/*
 * Presents described widgets to assistive technology as sliders. describe() files a Source under
 * the widget's address, and factory() finds it there when Qt asks for an interface and shares it
 * with the new object. Values and words are fetched through the Source's functions at each query,
 * so nothing here can go stale; changed() only sends the events, and does nothing for a widget
 * that was not described first.
 */
#include "slideraccessible.h"

#include <QHash>
#include <QWidget>

namespace kovra {

namespace {
// Shared pointers let an interface that is still alive keep its Source after the table entry has
// gone.
QHash<const QObject *, std::shared_ptr<const SliderAccessible::Source>> &sources() {
    static QHash<const QObject *, std::shared_ptr<const SliderAccessible::Source>> described;
    return described;
}
} // namespace

SliderAccessible::SliderAccessible(QWidget *widget, std::shared_ptr<const Source> source)
    : QAccessibleWidget(widget, QAccessible::Slider), m_source(std::move(source)) {}

void SliderAccessible::describe(QWidget *widget, Source source) {
    static const bool installed = [] {
        QAccessible::installFactory(&SliderAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
    sources().insert(widget, std::make_shared<const Source>(std::move(source)));
    // Qt may have made the widget's own interface already (a widget tells of
    // its birth): that one goes, so the next query makes this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<SliderAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // The pointer serves only as a key here, as the widget is already being destroyed. Without the
    // removal, a later object at the same address would be taken for this slider.
    QObject::connect(widget, &QObject::destroyed, [widget] { sources().remove(widget); });
}

void SliderAccessible::changed(QWidget *widget) {
    if (!QAccessible::isActive() || !sources().contains(widget))
        return;
    QAccessibleValueChangeEvent value(widget, sources().value(widget)->value());
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent words(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&words);
}

QAccessibleInterface *SliderAccessible::factory(const QString &, QObject *object) {
    const auto found = sources().constFind(object);
    // An object missing from the table ends the test before the pointer is used.
    if (found == sources().constEnd() || !object->isWidgetType())
        return nullptr;
    return new SliderAccessible(static_cast<QWidget *>(object), found.value());
}

QString SliderAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return m_source->name;
    case QAccessible::Description:
    case QAccessible::Value:
        return m_source->text ? m_source->text() : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

// Qt reaches the value methods through this cast. The static_cast matters: the value interface is
// the second base class, so its address differs from that of the object.
void *SliderAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// value, minimum and maximum are called without a check, unlike text and setValue, so each Source
// must set them.
QVariant SliderAccessible::currentValue() const {
    return m_source->value();
}

void SliderAccessible::setCurrentValue(const QVariant &value) {
    if (m_source->setValue)
        m_source->setValue(value.toDouble());
}

QVariant SliderAccessible::maximumValue() const {
    return m_source->maximum();
}

QVariant SliderAccessible::minimumValue() const {
    return m_source->minimum();
}

QVariant SliderAccessible::minimumStepSize() const {
    return m_source->step;
}

} // namespace kovra
