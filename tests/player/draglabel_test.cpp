/*
 * Drives two labels with synthetic mouse events. The first must report a click for a left press
 * released inside it and stay silent otherwise. The second must move its window along with the
 * mouse, from the press until the release, when the system does not take over the move.
 */
#include "clicklabel.h"
#include "draglabel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace kovra;

TEST(ClickLabel, ClicksOnLeftButtonReleasedInside) {
    ClickLabel label("Play");
    label.resize(40, 17);
    QSignalSpy spy(&label, &ClickLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(spy.count(), 1);
    // Released outside the label: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(100, 5));
    EXPECT_EQ(spy.count(), 1);
}

TEST(DragLabel, AnyButtonMovesTheWindowWhenTheSystemRefuses) {
    // The offscreen platform has no window manager: the system move is
    // refused and the window follows the mouse itself.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 200, 100);
        // The window owns the handle and deletes it at the end of each round.
        DragLabel *handle = new DragLabel(QString(), &window);
        handle->setGeometry(0, 0, 50, 17);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QSignalSpy down(handle, &DragLabel::mouseDown);
        QTest::mousePress(handle, button, {}, QPoint(10, 5));
        EXPECT_TRUE(handle->followingMouse());
        // A move event names no button of its own; the held one goes into the set of pressed
        // buttons.
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), handle->mapToGlobal(QPointF(30, 25)),
                         Qt::NoButton, button, {});
        QCoreApplication::sendEvent(handle, &move);
        // The mouse went from (10, 5) to (30, 25), so the window moves by 20 both ways from (100,
        // 100).
        EXPECT_EQ(window.pos(), QPoint(120, 120));
        QTest::mouseRelease(handle, button, {}, QPoint(30, 25));
        EXPECT_FALSE(handle->followingMouse());
        EXPECT_EQ(down.count(), 1);
    }
}
