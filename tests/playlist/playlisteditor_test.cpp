/*
 * Drives the playlist editor through its labels and checks the list, the prompts, the dialogs
 * shown and the calls to the player. A typical test fills the list or clicks New, queues the
 * dialog's answer and the song's length in the fakes, clicks, and compares the rows at once.
 * Answers have to be queued before the click, because the action is over when the click returns.
 * The fakes keep messages and failures for the whole test, so loops that count prompts or inject
 * failures reset them each round. Add Song also moves the selection to row 0, which decides what a
 * following Rem Song finds.
 */
#include "playlisteditorfixture.h"

#include "colors.h"
#include "commondialog.h"
#include "draglabel.h"
#include "shape.h"

#include <QLineEdit>

using namespace kovra;

using Answer = FakeCommonDialog::Answer;

namespace {
const QStringList fiveLines{"#EXTM3U", "#EXTINF:215,Intro", "C:\\a.mp3", "#EXTINF:180,Outro",
                            "C:\\b.mp3"};
} // namespace

TEST_F(PlaylistEditorFixture, LayoutAndStartingState) {
    EXPECT_EQ(form->windowTitle(), "PlayList Editor");
    EXPECT_EQ(form->size(), QSize(233, 137));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool shares bits with other window types, so the whole type field is compared and not
    // tested bit by bit.
    EXPECT_EQ(form->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));

    // The buttons as a screen reader names them: by their captions.
    const struct {
        QRect geometry;
        QString text;
        bool centred;
    } labels[] = {
        {{200, 1, 17, 17}, "_", true},           {{216, 1, 17, 17}, "X", true},
        {{8, 112, 25, 17}, "New", false},        {{40, 112, 25, 17}, "Load", false},
        {{80, 112, 25, 17}, "Save", false},      {{120, 112, 49, 17}, "Add Song", false},
        {{176, 112, 49, 17}, "Rem Song", false},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.text.toStdString());
        auto *label = findByAccessibleName<ClickLabel>(form.data(), QAccessible::Button, l.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->geometry(), l.geometry);
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(bool(label->alignment() & Qt::AlignHCenter), l.centred);
        EXPECT_EQ(label->font().family(), "Times New Roman");
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.25);
    }
    // The title and the frame, which a screen reader is not given, by what they are.
    auto *drag = qobject_cast<DragLabel *>(form->skinPart(SkinPart::DragLabel));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->text(), "Playlist Editor");
    EXPECT_EQ(drag->geometry(), QRect(8, 1, 193, 17));

    auto *shape = qobject_cast<Shape *>(form->skinPart(SkinPart::Frame));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->geometry(), QRect(0, 0, 233, 137));
    EXPECT_EQ(shape->borderColor(), 0x00C00000u);
    EXPECT_EQ(shape->fillColor(), 0x00FF8080u);
    EXPECT_TRUE(shape->fillStyleSolid());

    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->geometry(), QRect(8, 24, 217, 84));
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::SingleSelection);
    // The palette holds a QRgb, so the colour number is converted before the comparison.
    EXPECT_EQ(list()->palette().color(QPalette::Base).rgb(), Colors::rgbFromColor(0x00FFC0C0));
    // This starting text is not the header, so Add Song refuses until New or Load brings one.
    EXPECT_EQ(form->lines(), QStringList{"Playlist Pure Text"});
    EXPECT_TRUE(list()->selectedItems().isEmpty());

    const QLineEdit *text1 = form->selectedLine();
    ASSERT_NE(text1, nullptr);
    // isHidden and not isVisible: the window itself is not shown here, so every child would count
    // as not visible.
    EXPECT_TRUE(text1->isHidden());
    EXPECT_EQ(text1->text(), "Text1");
    // The player is made with the window, before any song is added.
    EXPECT_EQ(fake.created("songMeter"), 1);
}

TEST_F(PlaylistEditorFixture, NewReplacesAnyListByTheHeader) {
    setLines(fiveLines);
    select(2);
    click("New");
    EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"});
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlaylistEditorFixture, AddSongInANewWindowAsksForANewPlaylist) {
    click("Add Song");
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().at(0).prompt, "Please Make A New Playlist First");
    EXPECT_EQ(fake.messages().messages().at(0).title, "Kovra");
    // Even a refusal moves the selection to row 0.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(list()->item(0)->isSelected());
    EXPECT_TRUE(song().shows.isEmpty());
    EXPECT_EQ(form->lines(), QStringList{"Playlist Pure Text"});
}

// Case, a leading space and the position all count: the header must be in row 0 and match letter
// for letter.
TEST_F(PlaylistEditorFixture, AddSongRefusesWithoutAnExactHeader) {
    for (const QStringList &lines :
         {QStringList{"#extm3u"}, QStringList{" #EXTM3U"}, QStringList{"/a.mp3", "#EXTM3U"}}) {
        fake.messages().messages().clear();
        setLines(lines);
        click("Add Song");
        EXPECT_EQ(prompts(), QStringList{"Please Make A New Playlist First"}) << lines.first();
        EXPECT_EQ(form->lines(), lines);
    }
    EXPECT_TRUE(song().shows.isEmpty());
}

TEST_F(PlaylistEditorFixture, AddSongOnAnEmptyListDoesNothing) {
    setLines({});
    // An answer waits, so a dialog opened by mistake could return a song; none is opened, and no
    // prompt appears either.
    song().answers.push_back(Answer::file("/a.mp3"));
    click("Add Song");
    EXPECT_TRUE(form->lines().isEmpty());
    EXPECT_TRUE(fake.messages().messages().isEmpty());
    EXPECT_TRUE(song().shows.isEmpty());
}

TEST_F(PlaylistEditorFixture, AddSongAppendsTheInformationLineAndThePath) {
    // Four letters and 26 NULs fill the 30-byte title field exactly. The title must end at the
    // first NUL, giving Song.
    const QByteArray nulTitle = QByteArray("Song") + QByteArray(26, '\0');
    const struct {
        const char *name;
        QByteArray file; // empty: no file on disk
        // Seconds as the fake player reports them. The fraction is cut, not rounded: 215.73 gives
        // 215 and 12.5 gives 12. The value 32768 is one more than a signed 16-bit number holds.
        double length;
        // A song without a tag, or without a file, is still added: the title stays empty and the
        // comma remains, as in #EXTINF:0, for missing.mp3.
        QString infoLine;
    } cases[] = {
        {"Intro.mp3", PlaylistFiles::taggedSong("Intro"), 215.73, "#EXTINF:215,Intro"},
        {"exact.mp3", PlaylistFiles::taggedSong("  Exact  "), 180.0, "#EXTINF:180,Exact"},
        {"untagged.mp3", QByteArray(700, 'x'), 12.5, "#EXTINF:12,"},
        {"missing.mp3", {}, 0.4, "#EXTINF:0,"},
        {"nul.mp3", PlaylistFiles::taggedSong(nulTitle, '\0'), 61.99, "#EXTINF:61,Song"},
        {"commas.mp3", PlaylistFiles::taggedSong("a, b,c"), 3, "#EXTINF:3,a, b,c"},
        {"16 bits.mp3", PlaylistFiles::taggedSong("Long"), 32768.0, "#EXTINF:32768,Long"},
        {"ten hours.mp3", PlaylistFiles::taggedSong("Night"), 36000.97, "#EXTINF:36000,Night"},
    };
    click("New");
    QStringList expected{"#EXTM3U"};
    for (const auto &c : cases) {
        const QString song = path(c.name);
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(PlaylistFiles::write(song, c.file));
        }
        addsong().durations[song] = c.length;
        // The local path hides the fixture's song(), hence this->.
        this->song().answers.push_back(Answer::file(song));
        select(int(expected.size()) - 1); // the new lines go to the end all the same
        click("Add Song");
        expected << c.infoLine << song;
        EXPECT_EQ(form->lines(), expected) << c.name;
        // Nothing is recorded on the player after the file name is set, so measuring a song does
        // not start it.
        EXPECT_EQ(addsong().calls.last(), QString("setFileName(%1)").arg(song)) << c.name;
        EXPECT_EQ(list()->currentRow(), 0) << c.name;
    }
    EXPECT_TRUE(fake.messages().messages().isEmpty());
    // The song dialog offers the song chosen last and shows .mp3 files first,
    // then the compressed kinds.
    ASSERT_EQ(song().shows.size(), int(std::size(cases)));
    EXPECT_EQ(song().shows.at(0).kind, "open");
    EXPECT_EQ(
        song().shows.at(0).nameFilters,
        (QStringList{"Mpeg 3 Files (*.mp3)", "FLAC Files (*.flac)",
                     "Ogg and Opus Files (*.ogg *.oga *.opus)", "MPEG-4 Audio Files (*.m4a)"}));
    EXPECT_EQ(song().shows.at(0).offeredFileName, "");
    EXPECT_EQ(song().shows.at(1).offeredFileName, path("Intro.mp3"));
}

// Every case must leave just the header, without a message, so the list needs no reset between
// rounds.
TEST_F(PlaylistEditorFixture, AddSongStopsSilentlyAtAFailure) {
    const QString song = path("a.mp3");
    ASSERT_TRUE(PlaylistFiles::write(song, PlaylistFiles::taggedSong("A")));
    const struct {
        const char *name;
        bool cancel;
        // Name of the player call that the fake makes fail; empty lets the calls work.
        QString failing;
        double length;
    } cases[] = {
        {"cancelled dialog", true, {}, 10},
        {"file the player cannot open", false, "setFileName", 10},
        {"no length", false, "duration", 10},
        {"negative length", false, {}, -1},
        {"length that is no number", false, {}, std::nan("")},
    };
    click("New");
    for (const auto &c : cases) {
        // A failure left from the case before would stop the later ones too early and hide what
        // they test.
        addsong().fail.clear();
        if (!c.failing.isEmpty())
            addsong().fail.insert(c.failing);
        addsong().durations[song] = c.length;
        this->song().answers.push_back(c.cancel ? Answer::cancel() : Answer::file(song));
        click("Add Song");
        EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"}) << c.name;
    }
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlaylistEditorFixture, AddSongStopsWhenTheTagCannotBeRead) {
    // A file that reports more bytes than a read gives: the tag reader fails.
    const QString target = "/sys/kernel/mm/transparent_hugepage/enabled";
    if (!QFileInfo(target).isFile())
        GTEST_SKIP() << "no short-reading file on this system";
    const QString song = path("short.mp3");
    ASSERT_TRUE(QFile::link(target, song));
    click("New");
    // The length is valid, so only the tag can stop the song. A missing file would still be added
    // with an empty title; a file whose read fails is not.
    addsong().durations[song] = 5;
    this->song().answers.push_back(Answer::file(song));
    click("Add Song");
    EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"});
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlaylistEditorFixture, RemSongRemovesASong) {
    const struct {
        // Selecting either line of a song removes both: row 1 takes row 2 along, row 4 takes row
        // 3.
        int selected;
        QStringList before;
        QStringList after;
    } cases[] = {
        {1, fiveLines, {"#EXTM3U", "#EXTINF:180,Outro", "C:\\b.mp3"}},
        {4, fiveLines, {"#EXTM3U", "#EXTINF:215,Intro", "C:\\a.mp3"}},
        {2, fiveLines, {"#EXTM3U", "#EXTINF:180,Outro", "C:\\b.mp3"}},
        {3, fiveLines, {"#EXTM3U", "#EXTINF:215,Intro", "C:\\a.mp3"}},
        // Without the neighbour its rule names, the selected line goes alone.
        {1, {"#EXTM3U", "#EXTINF:1,a"}, {"#EXTM3U"}},
        {0, {"Playlist Pure Text"}, {}},
        {0, {"/a.mp3", "#EXTM3U"}, {"#EXTM3U"}},
    };
    for (const auto &c : cases) {
        setLines(c.before);
        select(c.selected);
        click("Rem Song");
        EXPECT_EQ(form->lines(), c.after) << c.selected;
        EXPECT_TRUE(list()->selectedItems().isEmpty());
    }
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlaylistEditorFixture, RemSongWithoutASongSelectedAsksForOne) {
    // Neither the header in row 0 nor the empty row 1 counts as a song, although a real song
    // follows.
    const QStringList withEmpty{"#EXTM3U", "", "#EXTINF:1,a", "/a.mp3"};
    const struct {
        const char *name;
        int selected;
    } cases[] = {{"header", 0}, {"empty line", 1}, {"nothing", -1}};
    for (const auto &c : cases) {
        fake.messages().messages().clear();
        setLines(withEmpty);
        select(c.selected);
        click("Rem Song");
        EXPECT_EQ(prompts(), QStringList{"Please Choose A Song"}) << c.name;
        EXPECT_EQ(fake.messages().messages().at(0).title, "Kovra");
        EXPECT_EQ(form->lines(), withEmpty) << c.name;
    }
}

TEST_F(PlaylistEditorFixture, RemSongRightAfterAddSongFindsTheHeaderSelected) {
    click("New");
    addsong().durations["/x.mp3"] = 3;
    song().answers.push_back(Answer::file("/x.mp3"));
    click("Add Song");
    // Add Song left row 0 current, so Rem Song meets the header and asks. Selecting the path in
    // row 2 afterwards removes rows 1 and 2.
    click("Rem Song");
    EXPECT_EQ(prompts(), QStringList{"Please Choose A Song"});
    EXPECT_EQ(form->lines(), (QStringList{"#EXTM3U", "#EXTINF:3,", "/x.mp3"}));
    select(2);
    click("Rem Song");
    EXPECT_EQ(form->lines(), QStringList{"#EXTM3U"});
}

TEST_F(PlaylistEditorFixture, MinimiseKeepsTheListAndXDiscardsTheWindow) {
    form->show();
    setLines(fiveLines);
    click("_");
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(form->lines(), fiveLines);
    click("X");
    // Closing only schedules the deletion, and no event loop runs here to carry it out. Sending
    // the deferred delete by hand destroys the window, which empties the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}
