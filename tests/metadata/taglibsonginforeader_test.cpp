// The rich tags of songs tagged by other tools read back as those tools
// wrote them: every tag kind, text beyond Latin-1, covers, untagged files.
#include "taglibsonginforeader.h"

#include "fixturename.h"
#include "taggedfiles.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

struct Tagged {
    const char *file;
    const char *title; // UTF-8
    const char *artist;
    const char *album;
    int year;
    int track;
    const char *cover; // the picture file that went in as front cover, or ""
    const char *coverMimeType;
    bool statesLength = true; // false: an MP3 without a Xing header
};

const char *const Zoe = "Zoë Łukasz";
const char *const Anais = "Anaïs Ørsted";
const char *const Zolw = "Żółw";

void PrintTo(const Tagged &t, std::ostream *os) {
    *os << t.file;
}

class TaggedSong : public ::testing::TestWithParam<Tagged> {};

TEST_P(TaggedSong, ReadsWhatWasWritten) {
    const Tagged &t = GetParam();
    const SongInfo info = TagLibSongInfoReader().read(taggedFile(t.file));
    EXPECT_EQ(info.title, QString::fromUtf8(t.title));
    EXPECT_EQ(info.artist, QString::fromUtf8(t.artist));
    EXPECT_EQ(info.album, QString::fromUtf8(t.album));
    EXPECT_EQ(info.year, t.year);
    EXPECT_EQ(info.track, t.track);
    EXPECT_FALSE(info.isUntagged());
    // Every fixture is one second of tone; the stated lengths keep the
    // encoder's delay and padding (MP3) or priming (M4A).
    if (t.statesLength) {
        ASSERT_TRUE(info.lengthMs.has_value());
        EXPECT_NEAR(double(*info.lengthMs), 1000.0, 60.0);
    } else {
        EXPECT_FALSE(info.lengthMs.has_value()) << *info.lengthMs;
    }
    if (*t.cover) {
        const QByteArray picture = TestFiles::read(taggedFile(t.cover));
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_EQ(info.coverBytes, picture);
        EXPECT_EQ(info.coverMimeType, t.coverMimeType);
    } else {
        EXPECT_TRUE(info.coverBytes.isEmpty());
        EXPECT_TRUE(info.coverMimeType.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTagKind, TaggedSong,
    ::testing::Values(
        Tagged{"id3v1.mp3", "V1 Title", "V1 Artist", "V1 Album", 1999, 4, "", ""},
        Tagged{"id3v22.mp3", Zoe, "Old Artist", "Old Album", 1997, 5, "", ""},
        Tagged{"id3v23.mp3", Zoe, Anais, Zolw, 2003, 7, "", "", false},
        Tagged{"id3v24.mp3", Zoe, Anais, Zolw, 2004, 8, "", "", false},
        // ID3v2 first, field by field; what it lacks comes from ID3v1.
        Tagged{"both.mp3", "V2 Title", "V2 Artist", "V1 Album", 1998, 3, "", "", false},
        // APE names no type: the picture's bytes tell it.
        Tagged{"ape.mp3", "APE Title", "APE Artist", "APE Album", 2001, 6, "red.png", "image/png"},
        Tagged{"cover.mp3", "With Cover", "", "", 0, 0, "blue.jpg", "image/jpeg"},
        // A back cover stored first: the front one is the cover.
        Tagged{"cover.flac", "With Covers", "", "", 0, 0, "blue.jpg", "image/jpeg"},
        Tagged{"tagged.flac", Zoe, Anais, Zolw, 2011, 9, "", ""},
        Tagged{"tagged.ogg", Zoe, Anais, Zolw, 2011, 9, "", ""},
        Tagged{"tagged.opus", Zoe, Anais, Zolw, 2011, 9, "", ""},
        Tagged{"tagged.m4a", Zoe, Anais, Zolw, 2011, 9, "", ""},
        // Written by mutagen (write-tags.py), each kind with its own tag.
        Tagged{"mutagen.mp3", "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 2015, 11,
               "red.png", "image/png"},
        Tagged{"mutagen.flac", "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 2015, 11,
               "red.png", "image/png"},
        Tagged{"mutagen.ogg", "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 2015, 11,
               "red.png", "image/png"},
        Tagged{"mutagen.opus", "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 2015, 11,
               "red.png", "image/png"},
        Tagged{"mutagen.m4a", "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 2015, 11,
               "red.png", "image/png"}),
    [](const ::testing::TestParamInfo<Tagged> &info) { return fixtureTestName(info.param.file); });

TEST(UntaggedSong, HasNoTagButItsLength) {
    for (const char *file :
         {"untagged.mp3", "untagged.flac", "untagged.ogg", "untagged.opus", "untagged.m4a"}) {
        SCOPED_TRACE(file);
        const SongInfo info = TagLibSongInfoReader().read(taggedFile(file));
        EXPECT_TRUE(info.isUntagged());
        EXPECT_TRUE(info.coverMimeType.isEmpty());
        ASSERT_TRUE(info.lengthMs.has_value());
        EXPECT_NEAR(double(*info.lengthMs), 1000.0, 60.0);
    }
}

// A cover past what one song's tags may take: the picture is left out,
// the text around it is still the song's.
TEST(HugeCover, IsSkippedAndTheTextKept) {
    const SongInfo info = TagLibSongInfoReader().read(taggedFile("bigcover.m4a"));
    EXPECT_EQ(info.title, "Big Cover Title");
    EXPECT_EQ(info.artist, "Big Cover Artist");
    EXPECT_TRUE(info.coverBytes.isEmpty());
    EXPECT_TRUE(info.coverMimeType.isEmpty());
}

} // namespace
