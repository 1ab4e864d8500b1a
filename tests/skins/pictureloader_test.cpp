// Every picture kind a skin may use loads to the expected pixels; broken,
// truncated and oversized pictures load as nothing.
#include "picturefixtures.h"
#include "pictureloader.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QSize kSize(40, 30);
const QRgb kKey = qRgb(255, 0, 255);
const QList<PictureFixtures::Box> kBoxes{{QRect(4, 5, 20, 10), qRgb(200, 40, 10)},
                                         {QRect(28, 2, 8, 25), qRgb(10, 90, 220)}};

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// ImageMagick writes the raster kinds from the same reference picture.
QString convertTo(const QTemporaryDir &dir, const QString &name) {
    const QString png = dir.filePath("reference.png");
    if (!QFile::exists(png))
        PictureFixtures::expected(kSize, kKey, kBoxes).save(png);
    const QString out = dir.filePath(name);
    QStringList args{png};
    if (name.endsWith(".bmp") || name.endsWith(".dib"))
        args = QStringList{png, "-type", "TrueColor", "BMP3:" + out};
    else
        args << out;
    QProcess::execute("convert", args);
    return out;
}

QSet<QRgb> colours(const QImage &image) {
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            set.insert(image.pixel(x, y) | 0xFF000000u);
    return set;
}

int differingPixels(const QImage &a, const QImage &b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u);
    return n;
}

} // namespace

// Lossless kinds give back every pixel exactly; a metafile renderer may
// place a box's edge one pixel off, never blend it, so its picture holds
// only the colours the metafile names.
TEST(PictureLoader, EveryKindLoadsAtItsNaturalSizeWithExactColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage expected = PictureFixtures::expected(kSize, kKey, kBoxes);
    const int kEdges = 2 * (kSize.width() + kSize.height()) + 2 * (20 + 10 + 8 + 25);
    ASSERT_TRUE(writeFile(dir.filePath("p.wmf"), PictureFixtures::wmf(kSize, kKey, kBoxes)));
    ASSERT_TRUE(writeFile(dir.filePath("p.emf"), PictureFixtures::emf(kSize, kKey, kBoxes)));
    ASSERT_TRUE(writeFile(dir.filePath("p.cur"), PictureFixtures::cur(expected, QPoint(3, 4))));
    struct Case {
        QString file;
        bool lossless;
        int maxEdgePixels; // pixels allowed to differ, along box edges only
        bool whiteMargin = false;
    };
    const QList<Case> cases{
        {convertTo(dir, "p.bmp"), true, 0},
        {convertTo(dir, "p.dib"), true, 0},
        {convertTo(dir, "p.gif"), true, 0},
        {convertTo(dir, "p.ico"), true, 0},
        {dir.filePath("p.cur"), true, 0},
        {convertTo(dir, "p.jpg"), false, 0},
        // ImageMagick's metafile reader leaves the first column unpainted
        // (white) and may shift an edge by a pixel.
        {dir.filePath("p.wmf"), true, kEdges, true},
        {dir.filePath("p.emf"), true, kEdges},
    };
    const QSet<QRgb> named = colours(expected);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QImage image = PictureLoader::loadFile(c.file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), kSize);
        if (!c.lossless) {
            // JPEG blends, but the picture is still the one drawn.
            const QRgb centre = image.pixel(14, 10);
            EXPECT_GT(qRed(centre), 150);
            EXPECT_LT(qBlue(centre), 80);
            continue;
        }
        QSet<QRgb> allowed = named;
        if (c.whiteMargin)
            allowed.insert(0xFFFFFFFFu);
        EXPECT_EQ(colours(image), allowed);
        EXPECT_LE(differingPixels(image, expected), c.maxEdgePixels);
        EXPECT_EQ(image.pixel(c.whiteMargin ? 1 : 0, c.whiteMargin ? 1 : 0) | 0xFF000000u, kKey);
        EXPECT_EQ(image.pixel(14, 10) | 0xFF000000u, kBoxes[0].color);
        EXPECT_EQ(image.pixel(32, 15) | 0xFF000000u, kBoxes[1].color);
    }
}

// A PNG loads at its own size with its exact colours. One with
// transparency of its own keeps it (its alpha gives the outline); one whose
// alpha channel is opaque everywhere loads as a bitmap does, cut by the
// top-left colour.
TEST(PictureLoader, APngKeepsItsTransparencyAndAnOpaqueOneIsABitmap) {
    auto encode = [](const QImage &drawn) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(drawn.save(&b, "PNG"));
        return png;
    };
    QImage drawn(kSize, QImage::Format_ARGB32);
    drawn.fill(qRgba(255, 0, 255, 0)); // the key colour, fully transparent
    drawn.setPixel(10, 10, qRgba(200, 40, 10, 128));
    drawn.setPixel(20, 10, qRgba(10, 90, 220, 255));
    const QImage image = PictureLoader::loadData(encode(drawn));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.size(), kSize);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 255, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgba(200, 40, 10, 128));
    EXPECT_EQ(image.pixel(20, 10), qRgba(10, 90, 220, 255));

    drawn.fill(qRgba(255, 0, 255, 255));
    drawn.setPixel(20, 10, qRgba(10, 90, 220, 255));
    const QImage opaque = PictureLoader::loadData(encode(drawn));
    EXPECT_FALSE(opaque.hasAlphaChannel());
    EXPECT_EQ(opaque.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(opaque.pixel(20, 10), qRgb(10, 90, 220));
}

TEST(PictureLoader, BrokenPicturesLoadAsNothing) {
    const QImage expected = PictureFixtures::expected(kSize, kKey, kBoxes);
    const QByteArray wmf = PictureFixtures::wmf(kSize, kKey, kBoxes);
    const QByteArray emf = PictureFixtures::emf(kSize, kKey, kBoxes);
    QByteArray bmpHeaderOnly("BM");
    bmpHeaderOnly += QByteArray(12, '\xff');
    // An image kind Qt reads but a skin does not use.
    QByteArray ppm;
    {
        QBuffer b(&ppm);
        b.open(QIODevice::WriteOnly);
        expected.save(&b, "PPM");
    }
    const QList<QPair<const char *, QByteArray>> cases{
        {"empty", QByteArray()},
        {"text", QByteArray("&H00000FF&\r\n")},
        {"bitmap header only", bmpHeaderOnly},
        {"wmf header only", wmf.left(40)},
        {"emf header only", emf.left(88)},
        {"emf cut in a record", emf.left(100)},
        {"ppm", ppm},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PictureLoader::loadData(data).isNull());
    }
    EXPECT_TRUE(PictureLoader::loadFile("/nonexistent/kovra/picture.bmp").isNull());
}

// A picture whose pixels would need more than 256 MB is refused before it is
// drawn, whatever its kind declares.
TEST(PictureLoader, OversizedPicturesAreRefused) {
    // A bitmap header declaring 20000 x 20000 pixels (1.6 GB at 32 bits).
    QByteArray bmp;
    {
        QDataStream s(&bmp, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        s << quint8('B') << quint8('M') << quint32(54 + 16) << quint32(0) << quint32(54)
          << quint32(40) << qint32(20000) << qint32(20000) << quint16(1) << quint16(24)
          << quint32(0) << quint32(0) << quint32(0) << quint32(0) << quint32(0) << quint32(0);
        bmp += QByteArray(16, '\0');
    }
    // Metafiles whose header declares 30000 x 30000 pixels with one box.
    const QSize huge(30000, 30000);
    const QList<QPair<const char *, QByteArray>> cases{
        {"bmp", bmp},
        {"wmf", PictureFixtures::wmf(huge, kKey, kBoxes)},
        {"emf", PictureFixtures::emf(huge, kKey, kBoxes)},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PictureLoader::loadData(data).isNull());
    }
    // A large picture within the limit still loads.
    EXPECT_EQ(PictureLoader::loadData(PictureFixtures::emf(QSize(2048, 2048), kKey, kBoxes)).size(),
              QSize(2048, 2048));
}

// Inputs that once made a metafile converter read past its buffer (found by
// fuzzing), kept in fixtures/refused/: each is refused before it reaches it.
TEST(PictureLoader, MetafilesThatOnceReadPastTheirEndAreRefused) {
    const QDir fixtures(KOVRA_SOURCE_DIR "/tests/skins/fixtures/refused");
    const QStringList names = fixtures.entryList({"*.emf", "*.wmf"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(PictureLoader::loadFile(fixtures.filePath(name)).isNull());
    }
    // The same header checks on hand-made faults of a good metafile.
    const QByteArray good = PictureFixtures::emf(kSize, kKey, kBoxes);
    ASSERT_FALSE(PictureLoader::loadData(good).isNull());
    auto patched = [&](int offset, quint32 value) {
        QByteArray d = good;
        qToLittleEndian(value, d.data() + offset);
        return d;
    };
    const QList<QPair<const char *, QByteArray>> cases{
        {"description beyond the header",
         patched(60, 8).replace(64, 4, QByteArray("\x50\0\0\0", 4))},
        {"huge description offset",
         patched(60, 1).replace(64, 4, QByteArray("\xff\xff\xff\x7f", 4))},
        {"header larger than the file", patched(4, 0x10000)},
        {"record larger than the file", patched(88 + 4, 0x7FFFFFF8)},
        {"record size not a multiple of 4", patched(88 + 4, 13)},
        {"no end record", good.left(good.size() - 20)},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PictureLoader::loadData(data).isNull());
    }
}

// The metafile converter shuts the font library down after drawing text,
// under the feet of the program's own fonts. Text records are left out, the
// rest of the picture is drawn, and the program's fonts keep working.
TEST(PictureLoader, MetafileTextLeavesTheProgramsFontsAlone) {
    QFont font("DejaVu Sans");
    font.setPointSize(11);
    const int before = QFontMetrics(font).horizontalAdvance("Kovra");
    ASSERT_GT(before, 0);
    // Twice: the second time the program's font library holds caches made
    // while the first picture was drawn.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(
            PictureLoader::loadFile(KOVRA_SOURCE_DIR "/tests/skins/fixtures/emf-text-record.emf")
                .isNull());
    QFont other("Liberation Serif");
    other.setPointSize(13);
    EXPECT_GT(QFontMetrics(other).horizontalAdvance("Skin"), 0);
    QImage canvas(80, 30, QImage::Format_RGB32);
    QPainter p(&canvas);
    p.setFont(other);
    p.drawText(5, 20, "Kovra");
}
