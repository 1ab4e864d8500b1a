#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <functional>
#include <memory>

namespace kovra {

// How a screen reader sees a control that sets a value along a range (the
// volume bar, the position knob): a slider with its name, its value and
// range, and the value in words (its description, which screen readers
// speak after the value, and its Value text). changed() tells the screen
// reader of a new value.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    struct Source {
        QString name;
        std::function<double()> value;
        std::function<double()> minimum;
        std::function<double()> maximum;
        double step = 1;
        std::function<void(double)> setValue; // none: read only
        std::function<QString()> text;        // the value in words
    };

    // The widget is seen as such a slider from now on, until it is gone.
    static void describe(QWidget *widget, Source source);
    // The widget's value or words changed: the screen reader hears of it.
    static void changed(QWidget *widget);

    QAccessible::Role role() const override { return QAccessible::Slider; }
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    SliderAccessible(QWidget *widget, std::shared_ptr<const Source> source);
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    std::shared_ptr<const Source> m_source;
};

} // namespace kovra
