// The three playlist formats the player opens, from a file's folder and
// from a station's address.
#include "playlistfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace PlaylistFile {
// For gtest's messages, found by argument-dependent lookup.
void PrintTo(const Entry &entry, std::ostream *out);
void PrintTo(const Entry &entry, std::ostream *out) {
    *out << '{' << entry.location.toStdString() << ", " << entry.title.toStdString() << '}';
}
} // namespace PlaylistFile

namespace {

using Entries = QList<PlaylistFile::Entry>;
using PlaylistFile::Format;

struct Case {
    const char *what;
    Format format;
    const char *base;
    QByteArray text;
    // Location and title in the order of the list. For PLS the number in the key sets that order,
    // not the line, so File1 comes before File2.
    Entries expected;
};

// PLS entries from files are paths: backslashes become slashes and %20 stays as written. XSPF
// locations and file: addresses in an M3U are URIs, so there %20 turns into a space. On a server
// ../live%20hq against /lists/station.pls gives /live%20hq, and the ftp entry is dropped.
TEST(PlaylistFile, ReadsEachFormatAgainstItsOwnLocation) {
    const Case cases[] = {
        {"PLS: numbered out of order, titles, relative and absolute",
         Format::Pls,
         "file:///pl",
         "[playlist]\r\nTitle2=Second\r\nFile2=/music/b.mp3\r\nFile1=sub\\a%20b.mp3\r\n"
         "Title1=First\r\nNumberOfEntries=2\r\nVersion=2\r\n",
         {{"/pl/sub/a%20b.mp3", "First"}, {"/music/b.mp3", "Second"}}},
        {"PLS from a server: relative to its address, percent-encoding kept in the address",
         Format::Pls,
         "http://radio.invalid/lists/station.pls",
         "[playlist]\nfile1=../live%20hq\nFILE2=https://other.invalid/x.mp3\nFile3=ftp://no/x\n",
         {{"http://radio.invalid/live%20hq", ""}, {"https://other.invalid/x.mp3", ""}}},
        {"XSPF: URIs, percent-encoded and relative to the folder, with titles",
         Format::Xspf,
         "file:///pl",
         "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
         "<trackList><track><title>Caf\xC3\xA9</title><location>caf%C3%A9%20au%20lait.ogg"
         "</location></track><track><location>file:///music/b.flac</location></track>"
         "<track><location>http://radio.invalid/live</location><title>Live</title></track>"
         "</trackList></playlist>",
         {{QString::fromUtf8("/pl/café au lait.ogg"), QString::fromUtf8("Café")},
          {"/music/b.flac", ""},
          {"http://radio.invalid/live", "Live"}}},
        {"XSPF that breaks off keeps what came before",
         Format::Xspf,
         "file:///pl",
         "<playlist><trackList><track><location>a.mp3</location></track><track><loc",
         {{"/pl/a.mp3", ""}}},
        {"M3U from a server: #EXTINF titles, relative to its address",
         Format::M3u,
         "http://radio.invalid/a/list.m3u",
         "#EXTM3U\n#EXTINF:-1,Station One\nlive.mp3\n/abs\nhttp://x.invalid/y\n",
         {{"http://radio.invalid/a/live.mp3", "Station One"},
          {"http://radio.invalid/abs", ""},
          {"http://x.invalid/y", ""}}},
        {"M3U of files: a title goes with the next entry only",
         Format::M3u,
         "file:///pl",
         "#EXTM3U\r\n#EXTINF:12,Song\r\na.mp3\r\nb.mp3\r\nfile:///m/c%20d.mp3\r\n",
         {{"/pl/a.mp3", "Song"}, {"/pl/b.mp3", ""}, {"/m/c d.mp3", ""}}},
    };
    for (const Case &c : cases) {
        // Names the case in each failure message of this round.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaylistFile::parse(c.text, c.format, QUrl(QString::fromLatin1(c.base))),
                  c.expected);
    }
}

// Upper and lower case are the same, .m3u8 counts as M3u, and a song's name gives no format.
TEST(PlaylistFile, KnowsTheFormatsByName) {
    EXPECT_EQ(PlaylistFile::formatOfName("/a/List.PLS"), Format::Pls);
    EXPECT_EQ(PlaylistFile::formatOfName("/a/list.xspf"), Format::Xspf);
    EXPECT_EQ(PlaylistFile::formatOfName("/a/list.m3u8"), Format::M3u);
    // The query is ignored, so this name ends in .pls. In the next address .pls stands only in the
    // query, and the path /live has no known ending.
    EXPECT_EQ(PlaylistFile::formatOfName("http://r.invalid/listen.pls?sid=1"), Format::Pls);
    EXPECT_FALSE(PlaylistFile::formatOfName("http://r.invalid/live?x=.pls").has_value());
    EXPECT_FALSE(PlaylistFile::formatOfName("/a/song.mp3").has_value());
}

TEST(PlaylistFile, ReadsAFileFromItsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("radio.pls"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[playlist]\nFile1=song.mp3\nTitle1=Song\n");
    // Closing flushes the bytes before read opens the file by its name.
    file.close();
    const auto entries = PlaylistFile::read(file.fileName());
    // An empty optional may not be dereferenced, so the test stops here.
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (Entries{{QDir(dir.path()).filePath("song.mp3"), "Song"}}));
    // A missing file gives no value rather than an empty list.
    EXPECT_FALSE(PlaylistFile::read(dir.filePath("missing.pls")).has_value());
}

} // namespace
