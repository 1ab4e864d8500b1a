// Load and Save of the playlist editor on the fake dialogs, with real files.
#include "playlisteditorfixture.h"

using Answer = FakeCommonDialog::Answer;

namespace {
// Below the header come two songs of two lines each, in rows 1 and 2 and rows 3 and 4. A Load must
// replace this list or leave it alone, and Save writes it out.
const QStringList fiveLines{"#EXTM3U", "#EXTINF:215,Intro", "/m/a.mp3", "#EXTINF:180,Outro",
                            "/m/b.mp3"};
} // namespace

// Each round writes raw bytes to disk, queues that file as the dialog's answer and clicks Load.
// Comparing the whole list also catches rows left over from before. CR LF ends a line while a lone
// LF does not, so lf.m3u becomes one row with three LFs inside it.
TEST_F(PlaylistEditorFixture, LoadReplacesTheListByTheFileLines) {
    const struct {
        const char *name;
        // A QByteArray made from a plain literal stops at the first NUL, so nul.m3u gives its
        // length explicitly.
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"crlf.m3u",
         "#EXTM3U\r\n#EXTINF:215,Intro\r\n/m/a.mp3\r\n",
         {"#EXTM3U", "#EXTINF:215,Intro", "/m/a.mp3"}},
        {"lf.m3u",
         "#EXTM3U\n#EXTINF:215,Intro\n/m/a.mp3\n",
         {"#EXTM3U\n#EXTINF:215,Intro\n/m/a.mp3\n"}},
        {"spaces.m3u", "#EXTM3U   \r\n\r\n  /m/a.mp3  \r\n", {"#EXTM3U", "", "  /m/a.mp3"}},
        {"latin1.m3u",
         "#EXTM3U\r\n/m/Caf\xe9/\xc4rger.mp3\r\n",
         {"#EXTM3U", u8"/m/Café/Ärger.mp3"}},
        {"utf8.m3u",
         "#EXTM3U\r\n/m/Caf\xc3\xa9/\xc3\x84rger.mp3\r\n",
         {"#EXTM3U", u8"/m/Café/Ärger.mp3"}},
        {"empty.m3u", "", {}},
        // A list line never holds a NUL: the line ends before it.
        {"nul.m3u", QByteArray("#EXTM3U\r\nab\0cd\r\n", 15), {"#EXTM3U", "ab"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(PlaylistFiles::write(path(c.name), c.bytes));
        // Refilled every round, so that the empty file is seen to clear the list and not just to
        // find it empty.
        setLines(fiveLines);
        common1().answers.push_back(Answer::file(path(c.name)));
        click("Load");
        EXPECT_EQ(form->lines(), c.lines) << c.name;
    }
    EXPECT_TRUE(fake.messages().messages().isEmpty());
    ASSERT_FALSE(common1().shows.isEmpty());
    EXPECT_EQ(common1().shows.at(0).kind, "open");
    EXPECT_EQ(common1().shows.at(0).nameFilters, QStringList{"Playlist Files (*.m3u)"});
    EXPECT_EQ(common1().shows.at(0).offeredFileName, "");
    // Six files were chosen before this one, yet the dialog still offers no name.
    EXPECT_EQ(common1().shows.last().offeredFileName, "");
}

// Load takes any text as it is. The header is there but in row 2, and Add Song looks for it in row
// 0 only, so it asks for a new playlist.
TEST_F(PlaylistEditorFixture, ALoadedListWithoutHeaderLoadsWholeButRefusesSongs) {
    ASSERT_TRUE(PlaylistFiles::write(path("plain.m3u"), "/m/a.mp3\r\n/m/b.mp3\r\n#EXTM3U\r\n"));
    common1().answers.push_back(Answer::file(path("plain.m3u")));
    click("Load");
    EXPECT_EQ(form->lines(), (QStringList{"/m/a.mp3", "/m/b.mp3", "#EXTM3U"}));
    click("Add Song");
    EXPECT_EQ(prompts(), QStringList{"Please Make A New Playlist First"});
}

TEST_F(PlaylistEditorFixture, LoadOfAHundredThousandLines) {
    QStringList lines{"#EXTM3U"};
    // Line i sits in row i: odd rows hold information lines, even rows paths. Row 40000 is
    // therefore a path, and its information line is in row 39999.
    for (int i = 1; i < 100000; ++i)
        lines << (i % 2 ? QString("#EXTINF:%1,Song %1").arg(i) : QString("/m/%1.mp3").arg(i));
    QByteArray bytes = lines.join("\r\n").toUtf8() + "\r\n";
    ASSERT_TRUE(PlaylistFiles::write(path("big.m3u"), bytes));
    common1().answers.push_back(Answer::file(path("big.m3u")));
    click("Load");
    ASSERT_EQ(list()->count(), 100000);
    EXPECT_EQ(form->lines(), lines);
    // Rows past 32767 are rows like any other.
    select(40000);
    click("Rem Song");
    // The selected path in row 40000 goes together with row 39999 before it, two rows in all.
    lines.remove(39999, 2);
    EXPECT_EQ(form->lines(), lines);
}

// A cancelled or failed Load keeps the list the user had.
TEST_F(PlaylistEditorFixture, ACancelledOrFailedLoadKeepsTheList) {
    ASSERT_TRUE(QDir().mkpath(path("folder.m3u")));
    const struct {
        const char *name;
        QString file; // empty: cancel
    } cases[] = {
        {"cancel", {}},
        {"missing file", path("none.m3u")},
        {"folder", path("folder.m3u")},
        // Opens, and then every read fails.
        {"read error", "/proc/self/mem"},
    };
    for (const auto &c : cases) {
        fake.messages().messages().clear();
        setLines(fiveLines);
        // Row 3 is selected so that clearing and refilling the list with the same lines would also
        // fail, by losing the current row.
        select(3);
        common1().answers.push_back(c.file.isEmpty() ? Answer::cancel() : Answer::file(c.file));
        click("Load");
        EXPECT_EQ(form->lines(), fiveLines) << c.name;
        EXPECT_EQ(list()->currentRow(), 3) << c.name;
        if (c.file.isEmpty()) {
            EXPECT_TRUE(fake.messages().messages().isEmpty());
            continue;
        }
        ASSERT_EQ(fake.messages().messages().size(), 1) << c.name;
        const QString prompt = fake.messages().messages().at(0).prompt;
        EXPECT_TRUE(prompt.contains(c.file)) << prompt.toStdString();
        // Thirty characters more than the path leave room for a reason without tying the test to
        // its wording.
        EXPECT_GT(prompt.size(), c.file.size() + 30) << "no reason given: " << prompt.toStdString();
    }
}

// The last line gets its CR LF too, so an empty last line shows as a second CR LF at the end of
// the file, while an empty list gives a file of no bytes.
TEST_F(PlaylistEditorFixture, SaveWritesEveryLineWithCrLf) {
    const struct {
        const char *name;
        QStringList lines;
        QByteArray bytes;
    } cases[] = {
        {"new.m3u", {"#EXTM3U"}, "#EXTM3U\r\n"},
        {"empty.m3u", {}, ""},
        {"five.m3u", fiveLines,
         "#EXTM3U\r\n#EXTINF:215,Intro\r\n/m/a.mp3\r\n#EXTINF:180,Outro\r\n/m/b.mp3\r\n"},
        {"utf8.m3u", {u8"/m/Café/Ärger.mp3", ""}, "/m/Caf\xc3\xa9/\xc3\x84rger.mp3\r\n\r\n"},
    };
    for (const auto &c : cases) {
        setLines(c.lines);
        common1().answers.push_back(Answer::file(path(c.name)));
        click("Save");
        EXPECT_EQ(PlaylistFiles::read(path(c.name)), c.bytes) << c.name;
    }
    // Saving over a longer file leaves nothing of it behind.
    setLines({"#EXTM3U"});
    // five.m3u still holds all five lines from the loop; the new content is only 9 bytes long.
    common1().answers.push_back(Answer::file(path("five.m3u")));
    click("Save");
    EXPECT_EQ(PlaylistFiles::read(path("five.m3u")), "#EXTM3U\r\n");

    EXPECT_TRUE(fake.messages().messages().isEmpty());
    for (const FakeCommonDialog::Show &show : common1().shows) {
        EXPECT_EQ(show.kind, "save");
        EXPECT_EQ(show.nameFilters, QStringList{"Playlist Files (*.m3u)"});
        EXPECT_EQ(show.offeredFileName, "untitled.m3u"); // every time
    }
}

TEST_F(PlaylistEditorFixture, SaveThenLoadGivesTheSameList) {
    // No line here ends in a space, because Load cuts trailing spaces and the lists would differ.
    const QStringList lines{"#EXTM3U", "#EXTINF:0,", "  lead", "", u8"/ü/ß ñ.mp3", "#EXTINF:9,a,b"};
    setLines(lines);
    common1().answers.push_back(Answer::file(path("round.m3u")));
    click("Save");
    setLines({"other"});
    common1().answers.push_back(Answer::file(path("round.m3u")));
    click("Load");
    EXPECT_EQ(form->lines(), lines);
}

TEST_F(PlaylistEditorFixture, ACancelledSaveWritesNothing) {
    setLines(fiveLines);
    // No answer is queued: the test counts on the fake dialog taking that as a cancel.
    click("Save");
    EXPECT_EQ(common1().shows.size(), 1);
    // The folder is new for each test, so any entry in it would come from Save.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlaylistEditorFixture, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(QDir().mkpath(path("folder.m3u")));
    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"missing folder", path("no/such/list.m3u")},
        {"a folder in the way", path("folder.m3u")},
    };
    setLines(fiveLines);
    for (const auto &c : cases) {
        fake.messages().messages().clear();
        common1().answers.push_back(Answer::file(c.file));
        click("Save");
        ASSERT_EQ(fake.messages().messages().size(), 1) << c.name;
        EXPECT_TRUE(fake.messages().messages().at(0).prompt.contains(c.file)) << c.name;
        EXPECT_EQ(form->lines(), fiveLines);
    }
    EXPECT_TRUE(QFileInfo(path("folder.m3u")).isDir());
    // Nor may a half-written file stay behind inside the folder.
    EXPECT_EQ(QDir(path("folder.m3u")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}
