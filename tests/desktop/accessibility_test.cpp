// How a screen reader sees the label buttons.
#include "clicklabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kovra;

TEST(ClickLabelAccessibility, IsAButtonNamedByItsCaptionThatPressClicks) {
    QWidget window;
    // The window is the label's parent, so it deletes the label when the test ends.
    auto *label = new ClickLabel("No Loop", &window);
    int clicks = 0;
    QObject::connect(label, &ClickLabel::clicked, [&] { ++clicks; });

    // Taken once and kept across setText(), so the second name check shows that the name is read
    // from the label each time and not stored with the interface.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), "No Loop");
    label->setText("Loop"); // the loop label's caption follows its state
    EXPECT_EQ(iface->text(QAccessible::Name), "Loop");

    QAccessibleActionInterface *actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0) << "the click waits for the event loop";
    // Without this turn of the event loop the counter would stay at 0, as doAction() returns
    // before the click is delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(iface->parent()->object(), &window);
}

TEST(ClickLabelAccessibility, PlainLabelsStayText) {
    QWidget window;
    auto *plain = new QLabel("Status", &window);
    // Same kind of parent, but a bare QLabel: the button role must come from ClickLabel and not
    // spread to other labels.
    EXPECT_NE(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::Button);
}
