#include "regionfrompicture.h"

#include "pictureloader.h"
#include "playerwindow.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kovra;

namespace {

// '.' is the key colour of the fixtures' top-left pixel; other characters
// stand for colours, some of them a single bit away from the key.
constexpr QRgb kKey = 0xFF336699;
QRgb colourOf(char c) {
    switch (c) {
    case '.':
        return kKey;
    case 'b': // lowest blue bit differs
        return kKey ^ 0x00000001;
    case 'r': // highest red bit differs
        return kKey ^ 0x00800000;
    case 'a': // only the alpha differs
        return kKey ^ 0x01000000;
    default:
        return 0xFF000000 | static_cast<unsigned char>(c) * 0x010101u;
    }
}

QImage picture(const QStringList &rows) {
    const int w = rows.isEmpty() ? 0 : static_cast<int>(rows.first().size());
    QImage image(w, static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colourOf(rows[y][x].toLatin1()));
    return image;
}

// The region must cover exactly the pixels that differ from pixel (0, 0),
// and nothing outside the picture.
void expectCoversExactlyOpaquePixels(const QImage &image, const QRegion &region) {
    const QRgb key = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(region.contains(QPoint(x, y)), image.pixel(x, y) != key)
                << "pixel " << x << "," << y;
    EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(region.boundingRect()) ||
                region.isEmpty());
}

struct RegionCase {
    const char *name;
    QStringList rows;
};

class RegionFromPictureCases : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionFromPictureCases, CoversExactlyTheOpaquePixels) {
    const QImage image = picture(GetParam().rows);
    const QRegion region = RegionFromPicture(image);
    EXPECT_FALSE(region.isEmpty());
    expectCoversExactlyOpaquePixels(image, region);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, RegionFromPictureCases,
    ::testing::Values(RegionCase{"CornerAlwaysCut", {".#", "##"}},
                      RegionCase{"RunToRightEdge", {"..##", "....", ".###"}},
                      RegionCase{"RowStartsOpaqueAfterRowEndingOpaque", {"..##", "##..", "#..#"}},
                      RegionCase{"SinglePixel", {"...", ".#.", "..."}},
                      RegionCase{"AnyBitDiffers", {"..b.", "r...", "...a"}},
                      RegionCase{"SolidBlock", {".....", ".###.", ".###.", ".###.", "....."}},
                      RegionCase{"IdenticalRowsThenChange",
                                 {"##..##", "##..##", "##..##", "#....#", "##..##"}},
                      RegionCase{"RowOfManyRuns", {".#.#.#.#.", "#.#.#.#.#", "........."}},
                      RegionCase{"OneColumn", {".", "#", "#", "."}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RegionFromPicture, NoRegionForOneColourOrEmptyPicture) {
    EXPECT_TRUE(RegionFromPicture(picture({"...", "..."})).isEmpty());
    EXPECT_TRUE(RegionFromPicture(QImage()).isEmpty());
    EXPECT_TRUE(RegionFromPicture(QImage(0, 5, QImage::Format_RGB32)).isEmpty());
}

TEST(RegionFromPicture, RandomPicturesAgreeWithThePixels) {
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20; ++round) {
        const int w = 1 + random.bounded(70), h = 1 + random.bounded(50);
        QImage image(w, h, QImage::Format_RGB32);
        // Few colours and runs of repeated rows, so that bands form and break.
        const QRgb colours[] = {0xFF102030, 0xFF102031, 0xFFFFFFFF};
        for (int y = 0; y < h; ++y) {
            if (y > 0 && random.bounded(3) == 0) {
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, image.pixel(x, y - 1));
                continue;
            }
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, colours[random.bounded(3)]);
        }
        SCOPED_TRACE(round);
        expectCoversExactlyOpaquePixels(image, RegionFromPicture(image));
    }
}

TEST(RegionFromPicture, OtherPixelFormatsKeepTheirColours) {
    QImage image(4, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(3, 0, QColor(10, 20, 31));
    image.setPixelColor(0, 1, QColor(200, 0, 0));
    const QRegion region = RegionFromPicture(image);
    EXPECT_EQ(region, QRegion(3, 0, 1, 1).united(QRect(0, 1, 1, 1)));
}

// The built-in picture is drawn for the window: a shaped body whose edge is
// crisp against the key, with every visible control on it.
TEST(BuiltInPicture, HasAShapedCrispOutline) {
    const QImage image = PlayerWindow::builtInPicture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(238, 206));
    const QRgb key = image.pixel(0, 0);
    const QRegion region = RegionFromPicture(image);
    EXPECT_NE(region, QRegion(region.boundingRect())) << "the outline is a plain rectangle";
    // The body fills most of the picture, and the cut-away is more than a
    // few corners.
    qint64 opaque = 0;
    for (const QRect &r : region)
        opaque += qint64(r.width()) * r.height();
    EXPECT_GT(opaque, 238 * 206 / 2);
    EXPECT_LT(opaque, 238 * 206 - 2000);

    auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == key)
                continue;
            ASSERT_GT(distance(c, key), 150) << "near-key pixel at " << x << "," << y;
            ASSERT_EQ(qAlpha(c), 255) << x << "," << y;
        }
}

} // namespace

// A picture with a soft round edge, written as PNG and read back as a skin
// picture is: the outline is the set of pixels with alpha at 50 % or more,
// whatever their colours (the top-left one included), and the face shows
// the soft edge as drawn.
TEST(RegionFromPicture, ASoftRoundPngIsCutAtHalfAlpha) {
    QImage drawn(41, 33, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Alpha falls from 255 to 0 over four pixels round the edge of a
            // circle of radius 14 about (20, 16).
            const double r = std::hypot(x - 20.0, y - 16.0);
            const int alpha = std::clamp(int(std::lround((16.0 - r) / 4.0 * 255)), 0, 255);
            drawn.setPixel(x, y, qRgba(255 - x * 5, y * 7, 90, alpha));
        }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(drawn.save(&buffer, "PNG"));
    }
    const QImage picture = PictureLoader::loadData(png);
    ASSERT_TRUE(OutlineFromAlpha(picture));
    const QRegion outline = OutlineOfPicture(picture);
    int inside = 0, soft = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(drawn.pixel(x, y));
            EXPECT_EQ(outline.contains(QPoint(x, y)), alpha >= 128) << x << "," << y;
            inside += alpha >= 128;
            soft += alpha > 0 && alpha < 255;
        }
    EXPECT_GT(inside, 400);
    EXPECT_GT(soft, 100);
    // A picture whose alpha is opaque everywhere is still cut by its key.
    QImage opaque(8, 8, QImage::Format_ARGB32);
    opaque.fill(qRgba(0, 255, 0, 255));
    opaque.setPixel(3, 4, qRgba(1, 2, 3, 255));
    EXPECT_FALSE(OutlineFromAlpha(opaque));
    EXPECT_EQ(OutlineOfPicture(opaque), QRegion(3, 4, 1, 1));
}
