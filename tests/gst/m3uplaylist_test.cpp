#include "m3uplaylist.h"

#include <gtest/gtest.h>

namespace {

TEST(M3uPlaylist, ParsesEntries) {
    struct Case {
        const char *what;
        QByteArray text;
        QStringList expected;
    };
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
        EXPECT_EQ(M3uPlaylist::parse(c.text, "/pl"), c.expected);
    }
}

TEST(M3uPlaylist, KnowsPlaylistNames) {
    EXPECT_TRUE(M3uPlaylist::isPlaylistName("/a/List.M3U"));
    EXPECT_TRUE(M3uPlaylist::isPlaylistName("/a/list.m3u8"));
    EXPECT_FALSE(M3uPlaylist::isPlaylistName("/a/list.m3u.mp3"));
    EXPECT_FALSE(M3uPlaylist::read("/nonexistent/list.m3u").has_value());
}

} // namespace
