#pragma once

#include <QAccessibleWidget>

namespace kovra {

class ClickLabel;

// How a screen reader sees a label that serves as a button: a push button
// named by its caption whose press action is a click.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel *label);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // The factory that QAccessible asks for every object; answers for
    // ClickLabels only. Installed once, by the first ClickLabel.
    static QAccessibleInterface *factory(const QString &className, QObject *object);
    static void install();
};

} // namespace kovra
