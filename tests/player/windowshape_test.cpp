#include "windowshape.h"

#include <QLoggingCategory>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
QStringList g_logged;

void recordSkinMessages(QtMsgType, const QMessageLogContext &context, const QString &text) {
    if (QLatin1String(context.category) == QLatin1String("kovra.skins"))
        g_logged << text;
}

// A one-pixel checkerboard of `size` x `size`: one rectangle per pixel.
QRegion checkerboard(int size) {
    QList<QRect> rects;
    for (int y = 0; y < size; ++y)
        for (int x = (y + 1) % 2; x < size; x += 2)
            rects << QRect(x, y, 1, 1);
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}
} // namespace

// Without X11 (here Qt's offscreen platform, as on Wayland) an outline too
// large for one request cannot be sent in pieces: the window must still
// show, as the outline's bounding rectangle, and the log says so. Smaller
// outlines are set exactly.
TEST(WindowShapeTest, ExactWhereItFitsElseTheBoundingRectangleAndALogLine) {
    const QRegion large = checkerboard(300);
    ASSERT_GT(large.rectCount(), 32765);
    QRegion small(QRect(1, 0, 5, 3));
    small += QRect(0, 10, 2, 2);
    struct Case {
        const char *what;
        QRegion region;
        QRegion mask;
        bool logged;
    };
    const Case cases[] = {
        {"empty: the whole window", QRegion(), QRegion(), false},
        {"a few rectangles", small, small, false},
        {"tens of thousands", large, QRegion(QRect(0, 0, 300, 300)), true},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.resize(300, 300);
        window.setMask(QRect(7, 7, 1, 1)); // a previous skin's outline
        g_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordSkinMessages);
        WindowShape::apply(&window, c.region);
        qInstallMessageHandler(previous);
        EXPECT_EQ(window.mask(), c.mask) << c.what;
        EXPECT_EQ(g_logged.size(), c.logged ? 1 : 0) << c.what;
        if (c.logged && !g_logged.isEmpty()) {
            EXPECT_TRUE(g_logged.first().contains(QString::number(large.rectCount()))) << c.what;
        }
    }
}
