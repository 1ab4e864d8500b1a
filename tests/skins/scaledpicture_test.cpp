// The skin picture as a scaled screen shows it: sizes rounded as the window
// system rounds, pixel art kept sharp, photos smooth, the outline taken from
// the very pixels painted, and one scaling per ratio.
#include "scaledpicture.h"

#include <QRandomGenerator>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QList<qreal> kRatios{1, 1.25, 1.5, 1.75, 2};

// A cut-out face of a few colours: a transparent frame around coloured
// stripes, one colour per column.
QImage pixelArt() {
    QImage face(7, 5, QImage::Format_ARGB32);
    face.fill(0);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 6; ++x)
            face.setPixel(x, y, qRgb(40 * x, 200 - 30 * x, 17 * y));
    return face;
}

QImage photo(int size) {
    QImage face(size, size, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            face.setPixel(x, y, 0xFF000000u | random.bounded(0x1000000u));
    // A round cut-out, as a key colour would leave it.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x - size / 2.0 + 0.5, y - size / 2.0 + 0.5) > size / 2.0 - 1)
                face.setPixel(x, y, 0);
    return face;
}

TEST(ScaledPicture, PixelArtStaysSharpAtEveryRatio) {
    const QImage face = pixelArt();
    QSet<QRgb> colours;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            colours.insert(face.pixel(x, y));
    ASSERT_EQ(ScaledPicture::samplingFor(face), ScaledPicture::Sampling::Sharp);
    for (const qreal ratio : kRatios) {
        SCOPED_TRACE(ratio);
        const QImage scaled = ScaledPicture::scaled(face, ratio, ScaledPicture::Sampling::Sharp);
        // 7 x 5 at 1.25 is 8.75 x 6.25: rounded as a window's size is.
        EXPECT_EQ(scaled.size(), QSize(qRound(7 * ratio), qRound(5 * ratio)));
        EXPECT_EQ(scaled.devicePixelRatio(), ratio);
        // Nothing blended, and each column of the face one run of whole
        // device pixels, as wide as the ratio rounded down or up.
        QList<int> runs;
        QRgb last = 0;
        for (int x = 0; x < scaled.width(); ++x) {
            const QRgb pixel = scaled.pixel(x, 2);
            EXPECT_TRUE(colours.contains(pixel)) << x;
            if (x == 0 || pixel != last)
                runs << 0;
            ++runs.last();
            last = pixel;
        }
        EXPECT_EQ(runs.size(), 7);
        for (const int run : runs) {
            EXPECT_GE(run, std::floor(ratio));
            EXPECT_LE(run, std::ceil(ratio));
        }
    }
    // At 2 every pixel is a 2 x 2 block.
    const QImage doubled = ScaledPicture::scaled(face, 2, ScaledPicture::Sampling::Sharp);
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            ASSERT_EQ(doubled.pixel(x, y), face.pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(ScaledPicture, TheOutlineIsThePaintedPixels) {
    ScaledPicture picture;
    picture.setPicture(pixelArt());
    EXPECT_EQ(picture.outline(1), QRegion(1, 1, 5, 3));
    EXPECT_EQ(picture.outline(2), QRegion(2, 2, 10, 6));
    for (const qreal ratio : kRatios) {
        SCOPED_TRACE(ratio);
        const QRegion outline = picture.outline(ratio);
        const QImage &painted = picture.at(ratio);
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                ASSERT_EQ(outline.contains(QPoint(x, y)), qAlpha(painted.pixel(x, y)) >= 128)
                    << x << "," << y;
    }
}

TEST(ScaledPicture, ScaledOncePerRatio) {
    ScaledPicture picture;
    picture.setPicture(pixelArt());
    const qint64 first = picture.at(1.5).cacheKey();
    picture.outline(1.5);
    EXPECT_EQ(picture.at(1.5).cacheKey(), first);
    EXPECT_EQ(picture.at(1.75).size(), QSize(12, 9));
    EXPECT_NE(picture.at(1.5).cacheKey(), first); // a new ratio, scaled anew
    picture.setPicture(photo(8));
    EXPECT_EQ(picture.at(1.5).size(), QSize(12, 12));
}

TEST(ScaledPicture, PhotosScaleSmoothlyAndStayCutOut) {
    const QImage face = photo(80);
    ScaledPicture picture;
    picture.setPicture(face);
    EXPECT_EQ(picture.sampling(), ScaledPicture::Sampling::Smooth);
    const QImage sharp = ScaledPicture::scaled(face, 1.5, ScaledPicture::Sampling::Sharp);
    const QImage &smooth = picture.at(1.5);
    ASSERT_EQ(smooth.size(), sharp.size());
    int blended = 0;
    for (int y = 0; y < smooth.height(); ++y) {
        for (int x = 0; x < smooth.width(); ++x) {
            const int alpha = qAlpha(smooth.pixel(x, y));
            // A cut-out edge is cut, not half transparent...
            ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
            // ...and within a device pixel of where sharp scaling cuts it.
            if ((alpha == 255) != (qAlpha(sharp.pixel(x, y)) == 255)) {
                bool nearEdge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (sharp.valid(x + dx, y + dy) &&
                            qAlpha(sharp.pixel(x + dx, y + dy)) == alpha)
                            nearEdge = true;
                EXPECT_TRUE(nearEdge) << x << "," << y;
            }
            if (alpha == 255 && smooth.pixel(x, y) != sharp.pixel(x, y))
                ++blended;
        }
    }
    EXPECT_GT(blended, smooth.width() * smooth.height() / 4);
}

TEST(ScaledPicture, SoftEdgesStaySoft) {
    QImage face(20, 20, QImage::Format_ARGB32);
    face.fill(0);
    for (int x = 0; x < 20; ++x)
        for (int y = 5; y < 15; ++y)
            face.setPixel(x, y, qRgba(10, 20, 30, x < 10 ? 255 : 255 - 20 * (x - 9)));
    const QImage smooth = ScaledPicture::scaled(face, 1.75, ScaledPicture::Sampling::Smooth);
    QSet<int> alphas;
    for (int x = 0; x < smooth.width(); ++x)
        alphas.insert(qAlpha(smooth.pixel(x, 15)));
    EXPECT_GT(alphas.size(), 5);
}

} // namespace
