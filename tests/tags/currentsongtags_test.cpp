/*
 * Checks the two ways the current song's tag reaches the SongTag fields: showTags(), behind a
 * click, and tick(), behind a timer. Both get the file name from the fixture's lambda, so a test
 * changes songs by assigning `current`. The click keeps leading spaces, reports a missing tag in a
 * message box and remembers the last tag it read; the tick trims both ends and empties the fields
 * when it finds no tag. Several tests run both on one file to pin the difference.
 */
#include "currentsongtags.h"

#include "fakemessagebox.h"
#include "tagfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovra;

namespace {
class CurrentSongTagsTest : public ::testing::Test {
protected:
    // The order is shared with `initial`, `empty` and the lists in the tests. The genre code is
    // left out and checked on its own.
    QStringList texts() const { return {tag.title, tag.artist, tag.album, tag.year, tag.comment}; }
    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TagFiles::write(path, bytes));
        return path;
    }
    int messageCount() { return messages.messages().size(); }

    QTemporaryDir dir;
    SongTag tag;
    FakeMessageBox messages;
    QString current;
    int shown = 0;
    // Declared after `tag`, `messages`, `current` and `shown`, which it uses by reference or
    // through `this`, so they are built before it and destroyed after it.
    CurrentSongTags tags{tag, [this] { return current; }, messages, [this] { ++shown; }};
    const QStringList initial{"Text4", "Text3", "Text1", "Text2", "Text1"};
    const QStringList empty{"", "", "", "", ""};
};
} // namespace

TEST_F(CurrentSongTagsTest, NoFileChosen) {
    tags.showTags();
    EXPECT_EQ(texts(), initial);
    ASSERT_EQ(messageCount(), 1);
    EXPECT_EQ(messages.messages().at(0).prompt, "No Tags/Load MP3 File Alone");
    EXPECT_EQ(messages.messages().at(0).title, "Hrm...?");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(tags.record().header, QByteArray(3, '\0'));
    tags.tick();
    EXPECT_EQ(texts(), empty);
}

TEST_F(CurrentSongTagsTest, AWavEndingInATagIsShownByTheClickAndEmptiedByTheTick) {
    current = file("clip.wav", TagFiles::audio(400) +
                                   TagFiles::tag("  Song", " Art", "Alb  ", "1999", "Com", 0));
    tags.showTags();
    EXPECT_EQ(texts(), (QStringList{"  Song", " Art", "Alb", "1999", "Com"}));
    EXPECT_EQ(tag.genreCode, "0");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messageCount(), 0);
    EXPECT_EQ(tags.fileNameCopy(), current);
    tags.tick();
    EXPECT_EQ(texts(), empty);
    EXPECT_EQ(tag.genreCode, "0"); // the tick leaves the genre code alone
}

TEST_F(CurrentSongTagsTest, TheTickTrimsBothEndsAndCutsAtTheFirstNul) {
    current = file("song.mp3", TagFiles::tag("  Song", "Art" + QByteArray(27, '\0'), "Alb", "2001",
                                             "Com\0ment"));
    tags.tick();
    EXPECT_EQ(texts(), (QStringList{"Song", "Art", "Alb", "2001", "Com"}));
    tags.showTags();
    EXPECT_EQ(tag.title, "  Song");
    EXPECT_EQ(tag.artist, "Art");
    EXPECT_EQ(tag.comment, "Com");
}

TEST_F(CurrentSongTagsTest, AFileWithoutTagGivesTheMessageAndKeepsTheFields) {
    const QByteArray untagged[] = {
        TagFiles::audio(3000),
        TagFiles::audio(100) + TagFiles::tag("Song", "A", "B", "1", "C", 1, "tag"),
        TagFiles::audio(127),
    };
    for (const QByteArray &bytes : untagged) {
        current = file("song.mp3", bytes);
        // Set afresh in each round because the tick below empties the title; a click that cleared
        // or refilled the fields would show.
        tag.title = "kept";
        tag.genreCode = "kept";
        tags.showTags();
        EXPECT_EQ(tag.title, "kept");
        EXPECT_EQ(tag.genreCode, "kept");
        tags.tick();
        EXPECT_EQ(texts(), empty);
    }
    EXPECT_EQ(messageCount(), 3);
    EXPECT_EQ(shown, 0);
}

TEST_F(CurrentSongTagsTest, GenreCodeAndSelection) {
    struct Case {
        quint8 genre;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {0, "Text1", "0"},     {17, "Text1", "17"},
        {255, "Text1", "255"}, {32, "Text1", "Text1"}, // a space: nothing to take a code from
        {32, "17", "17"},      {32, "1", "1"},
    };
    for (const Case &c : cases) {
        current = file("song.mp3", TagFiles::tag("S", "A", "B", "Y", "C", c.genre));
        // A genre byte of 32 leaves the code as it was, so the starting text decides the outcome:
        // "Text1" stays "Text1", while a byte of 17 replaces it by "17".
        tag.genreCode = c.before;
        tags.showTags();
        EXPECT_EQ(tag.genreCode, c.after) << int(c.genre);
    }
    EXPECT_EQ(shown, 6);
}

TEST_F(CurrentSongTagsTest, AClickAfterTheFileWasDeletedShowsThePreviousTag) {
    current = file("song.mp3", TagFiles::tag("Song", "Art", "Alb", "1999", "Com", 17));
    tags.showTags();
    ASSERT_TRUE(QFile::remove(current));
    // Changed by hand so that the next click must put the old tag back from its own record; fields
    // merely left alone would fail here.
    tag.title = "changed";
    tag.genreCode = "changed";
    tags.showTags();
    EXPECT_EQ(texts(), (QStringList{"Song", "Art", "Alb", "1999", "Com"}));
    EXPECT_EQ(tag.genreCode, "17");
    EXPECT_EQ(messageCount(), 0);
    EXPECT_EQ(shown, 2);
    // The tick now finds no file and empties the fields.
    tags.tick();
    EXPECT_EQ(texts(), empty);
}

TEST_F(CurrentSongTagsTest, ATickWhoseReadFailsLeavesTheFieldsAsTheyWere) {
    const QString target = TagFiles::shortReadingFile();
    if (target.isEmpty())
        GTEST_SKIP() << "no file that reads shorter than its size";
    current = dir.filePath("unreadable.mp3");
    // The link gives the file a .mp3 name, so that the tick gets as far as reading it.
    ASSERT_TRUE(QFile::link(target, current));
    tags.tick();
    // A failed read differs from a missing file: the fields are kept, not emptied.
    EXPECT_EQ(texts(), initial);
    tags.showTags(); // the read fails too: no tag was ever seen
    EXPECT_EQ(messageCount(), 1);
    EXPECT_EQ(texts(), initial);
}
