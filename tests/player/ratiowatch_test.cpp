// A window moved between screens of different scales is told each time its
// device pixel ratio changes, and only then. Run on Qt's offscreen platform
// with two screens of 96 and 144 dpi (twoscreens.json): ratios 1 and 1.5.
#include "ratiowatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace kovra {

TEST(RatioWatch, TellsOfANewRatioOnly) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->devicePixelRatio(), 1);
    ASSERT_EQ(screens[1]->devicePixelRatio(), 1.5);
    QWidget window;
    window.resize(50, 40);
    QList<qreal> told;
    new RatioWatch(&window, [&] { told << window.devicePixelRatioF(); });
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.isEmpty());

    window.setScreen(screens[1]);
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, QList<qreal>{1.5});
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, QList<qreal>{1.5});

    window.setScreen(screens[0]);
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, (QList<qreal>{1.5, 1}));
}

} // namespace kovra
