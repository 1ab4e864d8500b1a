/*
 * Checks the text side of playlists without a window: bytes to lines and back, lengths to whole
 * seconds, information lines, and which rows make up a song. Reading is strict about line ends but
 * takes two encodings, UTF-8 first and Latin-1 otherwise. Writing uses UTF-8 with CR LF, and the
 * round trip test ties both directions together. Each test passes plain values in and compares the
 * results, so no order of calls matters.
 */
#include "playlisttext.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using PlaylistText::bytesFromLines;
using PlaylistText::linesFromBytes;

namespace {
struct ReadCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
};
} // namespace

// A CR ends a line and takes a directly following LF with it; an LF elsewhere is ordinary text. So
// a, CR, CR, LF, b splits into a, an empty line and b. Only spaces are cut at the end of a line: a
// tab before them stays.
TEST(PlaylistTextTest, LinesFromBytes) {
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"CR LF lines, no empty last line",
         "#EXTM3U\r\n#EXTINF:215,Intro\r\n/a.mp3\r\n",
         {"#EXTM3U", "#EXTINF:215,Intro", "/a.mp3"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"lone LF stays inside the line", "a\nb\nc\n", {"a\nb\nc\n"}},
        {"lone CR ends a line", "a\rb\r", {"a", "b"}},
        {"LF CR is a LF inside, then a line end", "a\n\rb", {"a\n", "b"}},
        {"CR CR LF gives an empty line", "a\r\r\nb", {"a", "", "b"}},
        {"trailing spaces go, leading spaces and empty lines stay",
         "  a  \r\n\r\n   \r\n b\t \r\n",
         {"  a", "", "", " b\t"}},
        {"only a line end", "\r\n", {""}},
        {"valid UTF-8", "/m/Caf\xc3\xa9/\xc3\x84rger.mp3\r\n", {u8"/m/Café/Ärger.mp3"}},
        {"Latin-1 when not UTF-8", "/m/Caf\xe9/\xc4rger.mp3\r\n", {u8"/m/Café/Ärger.mp3"}},
        {"a byte order mark alone is an empty file", "\xef\xbb\xbf", {}},
        {"a byte order mark is no character", "\xef\xbb\xbf#EXTM3U\r\n", {"#EXTM3U"}},
        {"NUL bytes are kept by the reader",
         QByteArray("a\0b\r\n", 5),
         {QString("a") + QChar(0) + "b"}},
    };
    for (const ReadCase &c : cases)
        EXPECT_EQ(linesFromBytes(c.bytes), c.lines) << c.name;
}

TEST(PlaylistTextTest, BytesFromLines) {
    // No lines give no bytes, not a lone CR LF, which would read back as one empty line.
    EXPECT_EQ(bytesFromLines({}), QByteArray());
    EXPECT_EQ(bytesFromLines({"#EXTM3U"}), QByteArray("#EXTM3U\r\n"));
    EXPECT_EQ(bytesFromLines({"#EXTM3U", "", u8"/Café/Ärger.mp3"}),
              QByteArray("#EXTM3U\r\n\r\n/Caf\xc3\xa9/\xc3\x84rger.mp3\r\n"));
}

TEST(PlaylistTextTest, WrittenLinesReadBackUnchanged) {
    // U+FEFF encodes to the same three bytes as a byte order mark, and the reader drops one mark
    // at the start. The writer therefore has to put a mark in front for the character to survive.
    const QStringList zeroWidthFirst{QString(QChar(0xFEFF)) + "abc", "d"};
    EXPECT_EQ(linesFromBytes(bytesFromLines(zeroWidthFirst)), zeroWidthFirst);
    EXPECT_EQ(linesFromBytes("\xef\xbb\xbf\xef\xbb\xbf"
                             "abc\r\n"),
              QStringList{QString(QChar(0xFEFF)) + "abc"});
    const QStringList lines{"#EXTM3U",      "#EXTINF:0,", "#EXTINF:36000,a, b, c",
                            u8"/ü/ß ñ.mp3", "",           "  lead"};
    EXPECT_EQ(linesFromBytes(bytesFromLines(lines)), lines);
}

TEST(PlaylistTextTest, WholeSecondsAreCutNeverRounded) {
    const struct {
        double length;
        // No value for lengths that are negative, NaN, infinite or, like 1e300, beyond a qint64. A
        // length of -0.5 is refused and not cut to 0.
        std::optional<qint64> seconds;
    } cases[] = {
        {215.73, 215},    {180.0, 180},       {179.999, 179},
        {0.0, 0},         {0.99, 0},          {32767.9, 32767},
        {32768.0, 32768}, {36000.7, 36000},   {1e12, 1000000000000},
        {-0.5, {}},       {std::nan(""), {}}, {std::numeric_limits<double>::infinity(), {}},
        {1e300, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaylistText::wholeSeconds(c.length), c.seconds) << c.length;
}

TEST(PlaylistTextTest, InfoLine) {
    EXPECT_EQ(PlaylistText::infoLine(215, "Intro"), "#EXTINF:215,Intro");
    EXPECT_EQ(PlaylistText::infoLine(0, ""), "#EXTINF:0,");
    EXPECT_EQ(PlaylistText::infoLine(36000, "a,b"), "#EXTINF:36000,a,b");
}

TEST(PlaylistTextTest, SongRows) {
    const QStringList five{"#EXTM3U", "#EXTINF:215,Intro", "/a.mp3", "#EXTINF:180,Outro", "/b.mp3"};
    using Rows = std::optional<std::pair<int, int>>;
    const struct {
        const char *name;
        QStringList lines;
        int selected;
        // First row and number of rows, not first and last: for the path in row 4 the pair (3, 2)
        // means rows 3 and 4. No value means there is no song to remove.
        Rows rows;
    } cases[] = {
        {"information line goes with its path", five, 1, std::pair(1, 2)},
        {"path goes with its information line", five, 4, std::pair(3, 2)},
        {"a path in the middle", five, 2, std::pair(1, 2)},
        {"header", five, 0, {}},
        {"nothing selected", five, -1, {}},
        {"row past the end", five, 5, {}},
        {"empty line", {"#EXTM3U", "", "x"}, 1, {}},
        {"header compared exactly", {"#extm3u", "x"}, 0, std::pair(0, 2)},
        {"information line without a line after it",
         {"#EXTM3U", "#EXTINF:1,a"},
         1,
         std::pair(1, 1)},
        {"first line without a line before it", {"Playlist Pure Text"}, 0, std::pair(0, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaylistText::songRows(c.lines, c.selected), c.rows) << c.name;
}
