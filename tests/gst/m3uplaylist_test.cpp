/*
 * Checks how playlist text becomes a list of file names and stream addresses. The first test feeds
 * bytes to the parser against a fixed folder, the second needs a real file on disk because the
 * reading of a non-UTF-8 line depends on what exists there, and the last covers name recognition
 * and a failed read.
 */
#include "m3uplaylist.h"

#include "localname.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(M3uPlaylist, ParsesEntries) {
    struct Case {
        const char *what;
        QByteArray text;
        QStringList expected;
    };
    // A bare backslash separates folders, but one written as %5C in a file URL stays part of the
    // name. Of the four lines in the streams case three survive: ftp is dropped, and HTTPS comes
    // back in lower case. The BOM literal is split because the c of "caf" would otherwise extend
    // the \xBF escape.
    const Case cases[] = {
        {"relative, absolute", "a.mp3\n/music/b.wav\n", {"/pl/a.mp3", "/music/b.wav"}},
        {"extended with CR LF",
         "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\nsub/a.mp3\r\n",
         {"/pl/sub/a.mp3"}},
        {"old Mac line ends", "a.mp3\rb.mp3\r", {"/pl/a.mp3", "/pl/b.mp3"}},
        {"blank lines and spaces", "\n  a.mp3 \n\t\n", {"/pl/a.mp3"}},
        {"parent folder", "../x/a.mp3\n", {"/x/a.mp3"}},
        {"backslashes", "sub\\a.mp3\n", {"/pl/sub/a.mp3"}},
        {"file URL", "file:///music/a%20b.mp3\n", {"/music/a b.mp3"}},
        {"file URL with a backslash in a name", "file:///music/a%5Cb.mp3\n", {"/music/a\\b.mp3"}},
        {"streams kept, other network URLs dropped",
         "http://host/a.mp3\nftp://host/b.mp3\nHTTPS://host/radio?x=1\na.mp3\n",
         {"http://host/a.mp3", "https://host/radio?x=1", "/pl/a.mp3"}},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9.mp3\n",
         {QString::fromUtf8("/pl/café.mp3")}},
        {"Latin-1", "caf\xE9.mp3\n", {QString::fromUtf8("/pl/café.mp3")}},
        {"no entries", "#EXTM3U\n#EXTINF:1,x\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // List equality also checks order, so entries must come out as the text gives them.
        EXPECT_EQ(M3uPlaylist::parse(c.text, "/pl"), c.expected);
    }
}

// A line that is no UTF-8 names the file of those bytes when there is one,
// as an old archive holds it; the same line for a file that is only there
// under its UTF-8 name (copied over from another system) reads as Latin-1.
TEST(M3uPlaylist, ALatin1LineNamesTheFileOfItsBytesWhenThereIsOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    // Created through POSIX with raw bytes, since a lone E9 is not valid UTF-8 and a QString name
    // would not reliably encode to it.
    const int fd = ::open((folder + "/old\xe9.wav").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The same byte arrives raw, then percent-encoded in a URL; the third line has no matching
    // file, so its E9 becomes é.
    const QStringList entries = M3uPlaylist::parse(
        "#EXTM3U\nold\xe9.wav\nfile://" + folder + "/old%E9.wav\ncopied\xe9.wav\n", dir.path());
    ASSERT_EQ(entries.size(), 3);
    // Compared as bytes, because what matters is that the entry leads back to the exact name on
    // disk.
    EXPECT_EQ(LocalName::encode(entries.at(0)), folder + "/old\xe9.wav");
    EXPECT_EQ(LocalName::encode(entries.at(1)), folder + "/old\xe9.wav");
    EXPECT_EQ(entries.at(2), dir.path() + QString::fromUtf8("/copiedé.wav"));
    ::unlink((folder + "/old\xe9.wav").constData()); // Qt cannot remove it
}

TEST(M3uPlaylist, KnowsPlaylistNames) {
    EXPECT_TRUE(M3uPlaylist::isPlaylistName("/a/List.M3U"));
    EXPECT_TRUE(M3uPlaylist::isPlaylistName("/a/list.m3u8"));
    // Only the last suffix counts, whatever its case.
    EXPECT_FALSE(M3uPlaylist::isPlaylistName("/a/list.m3u.mp3"));
    // An unreadable playlist gives no value, rather than an empty list.
    EXPECT_FALSE(M3uPlaylist::read("/nonexistent/list.m3u").has_value());
}

} // namespace
