#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace kovra {

// How a screen reader sees a label that tells what the program is doing
// (the player's status text): a notification named by the label's text,
// with more words in its description (where the song is). announce() tells
// the screen reader to say it now; the label's every change of text is not
// spoken, so a caller announces at the changes a listener cares for and
// when asked.
class NotificationAccessible : public QAccessibleWidget {
public:
    // The label is seen as such a notification from now on, until it is
    // gone; details gives its description when asked.
    static void describe(QWidget *label, std::function<QString()> details);
    // Has a listening screen reader say the label's text and details: an
    // accessibility toolkit of this Qt has no announcement of its own, and
    // screen readers speak a notification as it shows.
    static void announce(QWidget *label);

    QString text(QAccessible::Text t) const override;

private:
    NotificationAccessible(QWidget *label, std::function<QString()> details);
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    std::function<QString()> m_details;
};

} // namespace kovra
