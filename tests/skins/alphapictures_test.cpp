// WebP and SVG skin pictures whose transparency gives the outline, and the
// face the window paints inside an outline with soft or solid edges.
#include "pictureface.h"
#include "pictureloader.h"
#include "regionfrompicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Alpha falls from 255 to 0 over four pixels round a circle of radius 14
// about (20, 16); the colours vary, so no key colour could give the outline.
QImage softRound() {
    QImage drawn(41, 33, QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const double r = std::hypot(x - 20.0, y - 16.0);
            const int alpha = std::clamp(int(std::lround((16.0 - r) / 4.0 * 255)), 0, 255);
            drawn.setPixel(x, y, qRgba(255 - x * 5, y * 7, 90, alpha));
        }
    return drawn;
}

// Quality 100 makes Qt's WebP writer lossless.
QByteArray webp(const QImage &image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return data;
}

QSet<QPoint> halfAlphaSet(const QImage &image) {
    QSet<QPoint> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                set.insert(QPoint(x, y));
    return set;
}

QSet<QPoint> pointsOf(const QRegion &region) {
    QSet<QPoint> set;
    for (const QRect &r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                set.insert(QPoint(x, y));
    return set;
}

} // namespace

TEST(AlphaPictures, ASoftRoundWebpIsCutAtHalfAlpha) {
    const QImage drawn = softRound();
    const QImage picture = PictureLoader::loadData(webp(drawn));
    ASSERT_EQ(picture.size(), drawn.size());
    ASSERT_TRUE(OutlineFromAlpha(picture));
    EXPECT_EQ(pointsOf(OutlineOfPicture(picture)), halfAlphaSet(drawn));
    // Lossless: the soft edge comes back as drawn, colours and all.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(drawn.pixel(x, y)) > 0) {
                ASSERT_EQ(picture.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
            }
}

TEST(AlphaPictures, AnOpaqueWebpIsCutByItsKeyColour) {
    QImage drawn(20, 10, QImage::Format_RGB32);
    drawn.fill(qRgb(255, 0, 255));
    for (int x = 3; x < 9; ++x)
        drawn.setPixel(x, 4, qRgb(10, 90, 220));
    const QImage picture = PictureLoader::loadData(webp(drawn));
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_EQ(OutlineOfPicture(picture), QRegion(3, 4, 6, 1));
}

// Rectangles on whole pixels at three opacities, and a hard-edged circle,
// on a transparent ground: inside are the pixels at 75 % and 100 %, and the
// circle's pixels; a pixel that the circle's edge crosses near its middle
// may fall either way, but the outline still follows its drawn alpha.
TEST(AlphaPictures, AnSvgOnATransparentGroundIsCutAtHalfAlpha) {
    const QByteArray svg = R"(<?xml version="1.0"?>
<!-- a comment before the picture -->
<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">
  <rect x="2" y="3" width="10" height="6" fill="#c02810" fill-opacity="0.25"/>
  <rect x="14" y="3" width="10" height="6" fill="#c02810" fill-opacity="0.75"/>
  <rect x="26" y="3" width="10" height="6" fill="#0a5adc"/>
  <circle cx="20" cy="26" r="10.3" fill="#20a040"/>
</svg>)";
    const QImage picture = PictureLoader::loadData(svg);
    ASSERT_EQ(picture.size(), QSize(60, 40));
    ASSERT_TRUE(OutlineFromAlpha(picture));
    const QSet<QPoint> outline = pointsOf(OutlineOfPicture(picture));
    EXPECT_EQ(outline, halfAlphaSet(picture));
    int band = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const QPoint p(x, y);
            const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 26);
            if (std::abs(r - 10.3) < 0.75) {
                ++band;
                continue;
            }
            const bool bar = y >= 3 && y < 9 && ((x >= 14 && x < 24) || (x >= 26 && x < 36));
            const bool expected = r < 10.3 || bar;
            ASSERT_EQ(outline.contains(p), expected) << x << "," << y;
        }
    EXPECT_LT(band, 150);
    EXPECT_NEAR(qAlpha(picture.pixel(5, 5)), 64, 1);
    EXPECT_EQ(picture.pixel(30, 5), qRgb(10, 90, 220));
}

// An SVG that paints every pixel has no transparency: its top-left colour
// is the key, and the shapes on it keep exact colours, no blended edge.
TEST(AlphaPictures, AnOpaqueSvgIsCutByItsKeyColourWithExactEdges) {
    const QByteArray svg = "\xEF\xBB\xBF\n  <svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "viewBox=\"0 0 50 30\"><rect width=\"50\" height=\"30\" "
                           "fill=\"#ff00ff\"/><circle cx=\"25\" cy=\"15\" r=\"9.5\" "
                           "fill=\"#0a5adc\"/></svg>";
    const QImage picture = PictureLoader::loadData(svg);
    ASSERT_EQ(picture.size(), QSize(50, 30));
    EXPECT_FALSE(picture.hasAlphaChannel());
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(255, 0, 255), qRgb(10, 90, 220)}));
    const QRect bounds = OutlineOfPicture(picture).boundingRect();
    EXPECT_LE(std::abs(bounds.width() - 19), 1);
    EXPECT_LE(std::abs(bounds.center().x() - 25), 1);
}

TEST(AlphaPictures, BrokenOrHugeSvgLoadsAsNothing) {
    const QByteArray cases[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"10\"/>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\"/>",
        "<html><body>no picture</body></html>",
    };
    for (const QByteArray &data : cases)
        EXPECT_TRUE(PictureLoader::loadData(data).isNull()) << data.constData();
}

// Soft edges stay as drawn where the desktop blends them; solid ones are
// the outline's pixels made opaque in their own colours, nothing outside.
// A key-colour picture loses its key either way.
TEST(PictureFace, SoftKeepsTheAlphaSolidPaintsTheOutlineOpaque) {
    const QImage drawn = softRound();
    const QImage soft = PictureFace::of(drawn, PictureFace::Edges::Soft);
    const QImage solid = PictureFace::of(drawn, PictureFace::Edges::Solid);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb c = drawn.pixel(x, y);
            ASSERT_EQ(soft.pixel(x, y), c);
            ASSERT_EQ(solid.pixel(x, y), qAlpha(c) >= 128 ? (c | 0xFF000000u) : 0u)
                << x << "," << y;
        }

    QImage keyed(6, 4, QImage::Format_RGB32);
    keyed.fill(qRgb(255, 0, 255));
    keyed.setPixel(2, 1, qRgb(254, 0, 255));
    for (const auto edges : {PictureFace::Edges::Soft, PictureFace::Edges::Solid}) {
        const QImage face = PictureFace::of(keyed, edges);
        EXPECT_EQ(face.pixel(2, 1), qRgba(254, 0, 255, 255));
        EXPECT_EQ(face.pixel(0, 0), 0u);
        EXPECT_EQ(face.pixel(5, 3), 0u);
    }
}
