/*
 * Pins the skin text format and the number reading behind it with tables of input and expected
 * result, without touching the disk. The writer side turns colours into literals and joins them
 * with a picture name; SkinFileBytes adds the closing CR LF. The reader side splits the bytes into
 * lines, joins them again with CR LF and cuts the result at fixed character positions, after which
 * ColorFromText reads a number from each colour slice.
 */
#include "skintext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::string show(const QString &s) {
    // Makes line ends visible in failure messages, where a raw CR or LF would garble the output.
    return s.toUtf8().replace("\r", "<CR>").replace("\n", "<LF>").toStdString();
}

} // namespace

TEST(SkinWriter, WorkedExampleByteForByte) {
    const QString text = ComposeSkinText(MakeColorLiteral(0x0000FF), MakeColorLiteral(0xFFFFFF),
                                         PictureNameFromPath("/home/me/Skins/wood.bmp"));
    // Literal, line end, literal, line end, name, line end: 10 + 2 + 10 + 2 + 8 + 2 = 34 bytes.
    const QByteArray expected = QByteArray::fromHex("26483030303030464626"
                                                    "0D0A"
                                                    "26483046464646464626"
                                                    "0D0A"
                                                    "776F6F642E626D70"
                                                    "0D0A");
    EXPECT_EQ(text, "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp"); // no line end after the name
    EXPECT_EQ(SkinFileBytes(text), expected);
    EXPECT_EQ(SkinFileBytes(text).size(), 34);
}

TEST(SkinWriter, MakeColorLiteral) {
    // A literal holds exactly seven hex digits, so 0x0FFFFFFF is the last colour accepted; a
    // larger or negative one gives an empty string.
    const struct {
        qint32 colour;
        QString literal;
    } cases[] = {
        {0, "&H0000000&"},
        {255, "&H00000FF&"},
        {0x80FF00, "&H080FF00&"},
        {0xFFFFFF, "&H0FFFFFF&"},
        {0xABCDEF, "&H0ABCDEF&"},  // uppercase digits
        {0x1234567, "&H1234567&"}, // seven digits, no leading zero
        {0x0FFFFFFF, "&HFFFFFFF&"},
        {0x10000000, ""}, // eight digits
        {-1, ""},
        {std::numeric_limits<qint32>::min(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeColorLiteral(c.colour), c.literal) << c.colour;
}

TEST(SkinWriter, PictureNameIsTextAfterLastSeparator) {
    EXPECT_EQ(PictureNameFromPath("/home/me/My Skins/dark wood.gif"), "dark wood.gif");
    EXPECT_EQ(PictureNameFromPath("/a/b/c"), "c");
    EXPECT_EQ(PictureNameFromPath("/héllo/bilde på ski.png"), "bilde på ski.png");
    EXPECT_EQ(PictureNameFromPath("name.bmp"), "name.bmp");
    EXPECT_EQ(PictureNameFromPath("/dir/"), "");
}

// Every odd file the reader may meet, with what each slice reads.
TEST(SkinReader, CutsFilesAtFixedPositions) {
    const QString red = "&H00000FF&";   // 255
    const QString white = "&H0FFFFFF&"; // 0xFFFFFF
    const struct Case {
        const char *name;
        QByteArray bytes;
        qint32 foreground;
        qint32 background;
        QString pictureName;
    } cases[] = {
        {"well formed", (red + "\r\n" + white + "\r\nwood.bmp\r\n").toUtf8(), 255, 0xFFFFFF,
         "wood.bmp"},
        {"no final CR LF", (red + "\r\n" + white + "\r\nwood.bmp").toUtf8(), 255, 0xFFFFFF,
         "wood.bmp"},
        {"bare CR line ends", (red + "\r" + white + "\rwood.bmp\r").toUtf8(), 255, 0xFFFFFF,
         "wood.bmp"},
        {"line 1 of 11 characters", ("&H00000FF&X\r\n" + white + "\r\nwood.bmp\r\n").toUtf8(), 255,
         0xFFFFFF, "\nwood.bmp"},
        {"9 then 11 characters", QByteArray("&H00000FF\r\n&H0FFFFFF&Y\r\nwood.bmp\r\n"), 255, 0,
         "wood.bmp"},
        {"10 then 9 characters", (red + "\r\n&H0FFFFFF\r\nwood.bmp\r\n").toUtf8(), 255, 0xFFFFFF,
         "ood.bmp"},
        {"more than three lines", (red + "\r\n" + white + "\r\nwood.bmp\r\nmore\r\n").toUtf8(), 255,
         0xFFFFFF, "wood.bmp\r\nmore"},
        {"empty line after line 3", (red + "\r\n" + white + "\r\nwood.bmp\r\n\r\n").toUtf8(), 255,
         0xFFFFFF, "wood.bmp\r\n"},
        {"bare LF line ends", (red + "\n" + white + "\nwood.bmp\n").toUtf8(), 255, 0, "od.bmp\n"},
        {"exactly 24 characters", (red + "\r\n" + white + "\r\n\r\n").toUtf8(), 255, 0xFFFFFF, ""},
        {"UTF-8 picture name", (red + "\r\n" + white + "\r\nbilde på ski 🎿.png\r\n").toUtf8(), 255,
         0xFFFFFF, "bilde på ski 🎿.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A success must leave the caller's error string alone, so it starts with a known value.
        QString error = "untouched";
        const std::optional<SkinSlices> slices = SliceSkinBytes(c.bytes, &error);
        ASSERT_TRUE(slices);
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(ColorFromText(slices->foreground), c.foreground) << show(slices->foreground);
        EXPECT_EQ(ColorFromText(slices->background), c.background) << show(slices->background);
        EXPECT_EQ(slices->pictureName, c.pictureName) << show(slices->pictureName);
    }
}

TEST(SkinReader, WellFormedSlicesKeepTheirCr) {
    // The eleventh character of a colour slice is the CR of the line end, which NumberFromText
    // stops at rather than skips.
    const auto slices = SliceSkinBytes("&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp\r\n");
    ASSERT_TRUE(slices);
    EXPECT_EQ(slices->foreground, "&H00000FF&\r");
    EXPECT_EQ(slices->background, "&H0FFFFFF&\r");
}

TEST(SkinReader, EmptyAndShortFilesAreErrors) {
    const struct {
        QByteArray bytes;
        // Length after the lines are joined; 24 is the least a file needs. The fourth case has 10
        // + 2 + 9 + 2 + 0 = 23.
        int joinedLength; // -1: no lines at all
    } cases[] = {
        {"", -1},
        {"\r\n", 0},
        {"&H00000FF&\r\n&H0FFFFFF&\r\n", 22}, // two lines, no picture line
        {"&H00000FF&\r\n&H0FFFFF&\r\n\r\n", 23},
        {"&H00000FF&\r\n&H0FFFFFF&\r", 22},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(show(QString::fromUtf8(c.bytes)));
        EXPECT_EQ(JoinSkinLines(c.bytes).value_or(QString()).size(),
                  c.joinedLength < 0 ? 0 : c.joinedLength);
        // A size of 0 stands for both no lines and one empty line, so this tells them apart.
        EXPECT_EQ(JoinSkinLines(c.bytes).has_value(), c.joinedLength >= 0);
        QString error;
        EXPECT_FALSE(SliceSkinBytes(c.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(SkinReader, JoinsLinesWithCrLf) {
    const struct {
        // A CR ends a line, with or without an LF after it, and a line end at the very end opens
        // no further line.
        QByteArray bytes;
        QString joined;
    } cases[] = {
        {"a", "a"},
        {"a\r\n", "a"},
        {"a\rb", "a\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"a\nb\r\n", "a\nb"}, // a lone LF stays in its line
        {"a\r\n\r\n", "a\r\n"},
        {"\r", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinSkinLines(c.bytes), c.joined) << show(QString::fromUtf8(c.bytes));
    EXPECT_FALSE(JoinSkinLines(""));
}

TEST(SkinNumbers, NumberFromText) {
    const struct {
        // Reading stops at the first character that does not fit and keeps what came before: 1.2.3
        // gives 1.2. Eight hex digits wrap as a signed 32-bit value, so &HFFFFFFFF& is -1, while
        // &H100000000& stays positive at 2^32.
        QString text;
        double value;
    } cases[] = {
        {"&H0008000&", 32768},
        {"&H00000FF&\r", 255},
        {"\n&H00000FF&\r", 255},
        {"& H 0 0\t0 0 0\nF F &", 255}, // spaces, tabs and LFs count for nothing
        {"&h00000ff&", 255},
        {"&H0ABCDEF", 0xABCDEF}, // no closing "&"
        {"&HFFFFFFFF&", -1},     // eight digits: two's complement
        {"&H80000000&", -2147483648.0},
        {"&H000000000FF&", 255},        // leading zeros are no digits of value
        {"&H100000000&", 4294967296.0}, // too large for 32 bits
        {"&H&", 0},
        {"&HZ", 0},
        {"&\rH1", 0}, // CR is not ignored
        {"&O17", 0},
        {"Text1", 0},
        {"", 0},
        {"42", 42},
        {"  -42  ", -42},
        {"+7", 7},
        {"- 1 2", -12},
        {"3.25", 3.25},
        {".5", 0.5},
        {"-.5", -0.5},
        {"12abc", 12},
        {"1.2.3", 1.2},
        {"1e3", 1}, // no exponents
        {"1,5", 1},
        {"-", 0},
        {"4\r2", 4},
        {"٣", 0}, // only ASCII digits
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberFromText(c.text), c.value) << show(c.text);
    // 400 nines lie beyond the largest double, about 1.8e308, and become infinity; 1e-401 lies
    // below the smallest and becomes 0.
    EXPECT_EQ(NumberFromText(QString(400, '9')), HUGE_VAL);
    EXPECT_EQ(NumberFromText("0." + QString(400, '0') + "1"), 0.0);
}

TEST(SkinNumbers, ColorFromTextRoundsHalvesToEvenAndReportsOverflow) {
    const struct {
        // The range counts after rounding: 2147483647.5 rounds to the even 2147483648 and has no
        // result, while -2147483648.5 rounds to -2147483648 and fits. An empty optional keeps
        // overflow apart from text that reads as 0.
        QString text;
        std::optional<qint32> colour;
    } cases[] = {
        {"&H0008000&", 32768},
        {"Text1", 0},
        {"", 0},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.51", 3},
        {"2147483647", 2147483647},
        {"2147483646.5", 2147483646},
        {"2147483647.5", std::nullopt}, // rounds to 2^31
        {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"-2147483648.5", std::numeric_limits<qint32>::min()},
        {"-2147483649", std::nullopt},
        {"&HFFFFFFFF&", -1},
        {"&H100000000&", std::nullopt},
        {QString(400, '9'), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorFromText(c.text), c.colour) << show(c.text);
}
