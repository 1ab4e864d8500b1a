// Loading a skin through the player window's "Skin" label, on the fake
// dialogs: the colour rows, the picture, the window's size and outline, and
// what each failure leaves behind.
#include "colors.h"
#include "commondialog.h"
#include "fakebindings.h"
#include "fonts.h"
#include "line.h"
#include "logcapture.h"
#include "picturebox.h"
#include "picturefixtures.h"
#include "pictureloader.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "regionfrompicture.h"
#include "shape.h"
#include "skinloader.h"
#include "tagwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// Colours are compared as numbers in this byte order, so red sits in the low byte. kFore and kBack
// must agree with the text goodSkin() writes: "&H00000FF&" reads as 0xFF and "&H0FFFFFF&" as
// 0xFFFFFF.
constexpr quint32 kFore = 0x000000FF; // red, 0x00BBGGRR
constexpr quint32 kBack = 0x00FFFFFF; // white
const QSize kPictureSize(60, 40);
const QRgb kKey = qRgb(0, 255, 0);
// The boxes cover x 5 to 34, y 5 to 24 and x 40 to 54, y 10 to 37. They lie inside the 60 x 40
// picture, leave a gap between them and differ in colour from the green and white keys, so their
// union is the outline the tests expect. The metafile checks repeat these numbers, so change them
// together.
const QList<PictureFixtures::Box> kBoxes{{QRect(5, 5, 30, 20), qRgb(40, 40, 90)},
                                         {QRect(40, 10, 15, 28), qRgb(200, 120, 10)}};

// Builds a skin's three CRLF-ended lines: foreground, background, picture name. The arguments go
// in unpadded and unchecked, which lets the failure cases pass in malformed values.
QByteArray skinBytes(const QByteArray &fore, const QByteArray &back, const QByteArray &picture) {
    return fore + "\r\n" + back + "\r\n" + picture + "\r\n";
}

// Converts the palette's Qt colour to the 0x00BBGGRR order, so that the result can be compared
// with kFore directly.
quint32 foreColorOf(QWidget *w) {
    return Colors::colorFromRgb(w->palette().color(QPalette::WindowText).rgb());
}

// A control by the name the colour rows give it, on that window.
QWidget *partNamed(const SkinnedWindow *window, SkinLoader::Window kind, const char *name) {
    // A name such as "Label1" occurs on several windows, so the window has to match as well. The
    // first matching row is enough, because what is returned is the control and not the property
    // that the row colours.
    for (const SkinLoader::Row &row : SkinLoader::rows())
        if (row.window == kind && qstrcmp(row.control, name) == 0)
            return window->skinPart(row.part);
    // ADD_FAILURE records the failure without leaving the function, so a return value is still
    // needed.
    ADD_FAILURE() << "no row for " << name;
    return nullptr;
}
// The two overloads take the window kind from the pointer's type, so a name can't be looked up in
// the rows of the wrong window.
QWidget *controlOf(const TagWindow *window, const char *name) {
    return partNamed(window, SkinLoader::Window::Tags, name);
}
QWidget *controlOf(const PlaylistEditor *window, const char *name) {
    return partNamed(window, SkinLoader::Window::Playlist, name);
}

// Every test gets a player window on fake dialogs and a temporary folder of its own. SetUp()
// records the built-in picture, load() queues a dialog answer and runs the load, and
// pictureUnchanged() compares the window with that record.
class SkinLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Fonts::install();
        // A fatal failure in SetUp keeps the test body from running, so no test works on an
        // invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        // The user's data folder holds the test's pictures; no system folder
        // is searched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        // By the XDG rules an empty variable would mean the default system folders, so this one
        // names a folder that is not created.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath("nowhere")));
        ASSERT_TRUE(QDir().mkpath(skinsDir()));
        m_form = std::make_unique<PlayerWindow>(m_fake);
        // A place away from the origin, so that a load that moves the window shows.
        // pictureUnchanged() expects exactly this position, so a test that replaces m_form must
        // move the new window here too.
        m_form->move(120, 80);
        // Taken before any skin is loaded; later checks measure "unchanged" against this copy.
        m_builtIn = picture();
    }

    // The part before "/kovra" must stay the folder that SetUp() puts in XDG_DATA_HOME, or
    // pictures written here are not found.
    QString skinsDir() const { return m_dir.filePath("data/kovra/skins"); }
    // Returns the path so that calls can be nested. The file is closed when f goes out of scope,
    // so the bytes are on disk before the caller uses the path.
    QString write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Numbers the files skin1.kvs, skin2.kvs and so on, so one test can hold many skins at once.
    // They go into the root of the temporary folder, apart from the pictures in skinsDir(); the
    // "picture only beside the skin" case depends on that.
    QString writeSkin(const QByteArray &bytes) {
        return write(m_dir.filePath(QStringLiteral("skin%1.kvs").arg(++m_skins)), bytes);
    }
    // Writes valid colours that match kFore and kBack. The picture it names is not created here:
    // call putPicture() first, or leave it out to test a missing one.
    QString goodSkin(const QByteArray &picture = "face.bmp") {
        return writeSkin(skinBytes("&H00000FF&", "&H0FFFFFF&", picture));
    }
    // The test picture as a bitmap in the user's skin folder.
    void putPicture(const QString &name = QStringLiteral("face.bmp")) {
        // BMP stores the pixels without loss, so a loaded picture can be compared exactly. A
        // failed assertion here returns from this helper but does not end the test that called it.
        ASSERT_TRUE(PictureFixtures::expected(kPictureSize, kKey, kBoxes)
                        .save(skinsDir() + "/" + name, "BMP"));
    }
    void load(const QString &skinPath) {
        // The answer has to be queued before loadSkin() runs, since the fake dialog takes it while
        // the load is under way. Queue one answer for each load.
        m_fake.dialog("skinDialog").answers.push_back(FakeCommonDialog::Answer::file(skinPath));
        m_form->loadSkin();
    }
    QImage picture() const { return m_form->findChild<PictureBox *>()->picture(); }
    QWidget *control(const char *name) const {
        return partNamed(m_form.get(), SkinLoader::Window::Player, name);
    }
    // Size and outline are checked against the recorded picture rather than fixed numbers, so
    // another built-in picture needs no change here.
    bool pictureUnchanged() const {
        return picture() == m_builtIn && m_form->size() == m_builtIn.size() &&
               m_form->mask() == RegionFromPicture(m_builtIn) && m_form->pos() == QPoint(120, 80);
    }
    bool playerColoursUnchanged() const { return foreColorOf(control("Label1")) != kFore; }

    QTemporaryDir m_dir;
    // Declared before m_form, which is built on it. Members are destroyed in reverse order, so the
    // bindings outlive the window.
    FakeBindings m_fake;
    std::unique_ptr<PlayerWindow> m_form;
    QImage m_builtIn;
    int m_skins = 0;
};

TEST_F(SkinLoad, AppliesColoursPictureSizeAndOutline) {
    putPicture();
    load(goodSkin());
    EXPECT_TRUE(m_fake.dialog("skinDialog").shows.size() == 1);
    EXPECT_TRUE(m_form->skinDialog().CancelError());
    EXPECT_EQ(m_form->skinDialog().Filter(), "Kovra Skin Files|*.kvs");
    // Every label of the player window takes the foreground colour, the
    // hidden ones too; only the unused number 14 has no label.
    for (const char *name :
         {"Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",   "Label7",
          "Label8",  "Label9",  "Label10", "Label11", "Label12", "Label13",  "Label15",
          "Label16", "Label17", "Label18", "Label19", "Label20", "Question", "DragDrop"})
        EXPECT_EQ(foreColorOf(control(name)), kFore) << name;
    // The knob is a button, so the foreground colour is looked for in its Button role and not in
    // the WindowText role that foreColorOf() reads.
    auto *knob = qobject_cast<QPushButton *>(control("Command1"));
    EXPECT_EQ(Colors::colorFromRgb(knob->palette().color(QPalette::Button).rgb()), kFore);
    // The two lines take different colours, one the foreground and one the background, so a load
    // that mixed them up would fail here.
    EXPECT_EQ(qobject_cast<Line *>(control("Line1"))->borderColor(), kFore);
    EXPECT_EQ(qobject_cast<Line *>(control("Line2"))->borderColor(), kBack);
    // The player window's own frame keeps its colour.
    EXPECT_NE(qobject_cast<Shape *>(m_form->skinPart(SkinPart::DisplayFrame))->borderColor(),
              kFore);

    const QImage expected = PictureFixtures::expected(kPictureSize, kKey, kBoxes);
    // QImage treats pictures of different formats as unequal, so the loaded one is brought to
    // RGB32 first. That drops its alpha; the cut-out is checked through the mask below.
    EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(m_form->size(), kPictureSize);
    EXPECT_EQ(m_form->pos(), QPoint(120, 80));
    EXPECT_EQ(m_form->mask(), RegionFromPicture(expected));
    // The check above computes its expectation with RegionFromPicture; this one uses the
    // rectangles themselves, so a mistake in that function can't hide on both sides.
    EXPECT_EQ(m_form->mask(), QRegion(kBoxes[0].rect).united(kBoxes[1].rect));
}

// Each failure stops the load at its step; what was applied before stays.
TEST_F(SkinLoad, FailuresStopAtTheirStep) {
    putPicture();
    // A file that would be found if the name were joined to a folder as it
    // stands.
    PictureFixtures::expected(kPictureSize, kKey, kBoxes)
        .save(m_dir.filePath("data/kovra/outside.bmp"), "BMP");
    // Placed next to the skin files and not in the skin folder: a skin naming it must still end
    // without its picture.
    PictureFixtures::expected(kPictureSize, kKey, kBoxes).save(m_dir.filePath("beside.bmp"), "BMP");
    write(skinsDir() + "/broken.bmp", "BM not really a bitmap");

    // How far a load got. Rows1To41 means that the foreground was good and the background was not:
    // the rows before the first background row, number 42, are already coloured and stay so.
    enum Outcome { Nothing, Rows1To41, ColoursOnly };
    struct Case {
        const char *name;
        QString skinPath; // empty: the dialog is cancelled
        Outcome outcome;
    };
    // The skin files are written while this list is built, so they all exist before the first case
    // runs. The limit for a colour is 0xFFFFFF: "&H1000000&" is one above it, and "&HFFFFFFF&" has
    // seven digits, 0xFFFFFFF. Where the foreground is bad the background is good, and the other
    // way round, so the outcome shows which one stopped the load.
    const QList<Case> cases{
        {"cancelled", QString(), Nothing},
        {"unreadable file", m_dir.filePath("no-such.kvs"), Nothing},
        {"empty file", writeSkin(""), Nothing},
        {"23 characters", writeSkin("&H00000FF&\r\n&H0FFFFFF&"), Nothing},
        {"foreground overflows", writeSkin(skinBytes("99999999999", "&H0FFFFFF&", "face.bmp")),
         Nothing},
        {"foreground no colour", writeSkin(skinBytes("&HFFFFFFF&", "&H0FFFFFF&", "face.bmp")),
         Nothing},
        {"foreground negative", writeSkin(skinBytes("-1        ", "&H0FFFFFF&", "face.bmp")),
         Nothing},
        {"background overflows", writeSkin(skinBytes("&H00000FF&", "99999999999", "face.bmp")),
         Rows1To41},
        {"background no colour", writeSkin(skinBytes("&H00000FF&", "&H1000000&", "face.bmp")),
         Rows1To41},
        {"missing picture", goodSkin("absent.bmp"), ColoursOnly},
        {"picture only beside the skin", goodSkin("beside.bmp"), ColoursOnly},
        {"undecodable picture", goodSkin("broken.bmp"), ColoursOnly},
        {"path up", goodSkin("../outside.bmp"), ColoursOnly},
        {"path into a folder", goodSkin("kovra/skins/face.bmp"), ColoursOnly},
        {"backslash path", goodSkin("..\\outside.bmp"), ColoursOnly},
        {"dot", goodSkin("."), ColoursOnly},
        {"dot dot", goodSkin(".."), ColoursOnly},
        {"empty name", writeSkin("&H00000FF&\r\n&H0FFFFFF&\r\n\r\n"), ColoursOnly},
        {"first line of 11", writeSkin(skinBytes("&H00000FF& ", "&H0FFFFFF&", "face.bmp")),
         ColoursOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Colours from one case would still be there in the next, so each case starts with a new
        // window, moved to the place pictureUnchanged() expects.
        m_form = std::make_unique<PlayerWindow>(m_fake);
        m_form->move(120, 80);
        if (c.skinPath.isEmpty())
            m_fake.dialog("skinDialog").answers.push_back(FakeCommonDialog::Answer::cancel());
        else
            m_fake.dialog("skinDialog")
                .answers.push_back(FakeCommonDialog::Answer::file(c.skinPath));
        m_form->loadSkin();

        // Holds for all three outcomes: even when every colour has been applied, a failed picture
        // leaves the built-in one, its size, outline and place.
        EXPECT_TRUE(pictureUnchanged());
        const bool row1 = foreColorOf(control("Label1")) == kFore;
        const bool row23 = qobject_cast<Line *>(control("Line1"))->borderColor() == kFore;
        // Passing false asks for the editor without creating it. A load that stopped before its
        // rows leaves no editor, and the null pointer then counts as "not coloured" below.
        PlaylistEditor *playlist = m_form->playlistEditor(false);
        const bool row41 = playlist && foreColorOf(controlOf(playlist, "DragDrop")) == kFore;
        const bool row42 = qobject_cast<Line *>(control("Line2"))->borderColor() == kBack;
        // The four flags sample the rows in order. Nothing gives four times false, Rows1To41 gives
        // true, true, true, false, and ColoursOnly gives four times true.
        EXPECT_EQ(row1, c.outcome != Nothing);
        EXPECT_EQ(row23, c.outcome != Nothing);
        EXPECT_EQ(row41, c.outcome != Nothing);
        EXPECT_EQ(row42, c.outcome == ColoursOnly);
    }
}

// A maintainer sees why a skin stopped: one warning, where it stopped,
// naming what it concerns; a skin that loads, or a cancel, says nothing.
TEST_F(SkinLoad, EachFailureIsLoggedOnceNamingWhatItConcerns) {
    putPicture();
    write(skinsDir() + "/broken.bmp", "BM not really a bitmap");
    struct Case {
        const char *name;
        QString skinPath;  // empty: the dialog is cancelled
        QStringList named; // in the one warning; none: no message at all
    };
    const QList<Case> cases{
        {"cancelled", QString(), {}},
        {"loads", goodSkin(), {}},
        {"unreadable file", m_dir.filePath("no-such.kvs"), {"no-such.kvs"}},
        {"foreground no colour",
         writeSkin(skinBytes("&HFFFFFFF&", "&H0FFFFFF&", "face.bmp")),
         {"Label1", "player window", "&HFFFFFFF&"}},
        {"background no colour",
         writeSkin(skinBytes("&H00000FF&", "&H1000000&", "face.bmp")),
         {"Line2", "player window", "&H1000000&"}},
        {"missing picture", goodSkin("absent.bmp"), {"absent.bmp"}},
        {"undecodable picture", goodSkin("broken.bmp"), {skinsDir() + "/broken.bmp", "decoded"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_form = std::make_unique<PlayerWindow>(m_fake);
        // Starts after the window is built and before the load, so messages from construction are
        // not counted.
        LogCapture log;
        if (c.skinPath.isEmpty())
            m_fake.dialog("skinDialog").answers.push_back(FakeCommonDialog::Answer::cancel());
        else
            m_fake.dialog("skinDialog")
                .answers.push_back(FakeCommonDialog::Answer::file(c.skinPath));
        m_form->loadSkin();
        const QList<LogCapture::Entry> logged = log.of("kovra.skins");
        // An empty list stands for silence, which both a cancel and a successful load must keep.
        // value(0) gives an empty entry when there is no message, so building the failure text
        // can't read past the end.
        if (c.named.isEmpty()) {
            EXPECT_TRUE(logged.isEmpty()) << logged.value(0).text.toStdString();
            continue;
        }
        // Has to be fatal, because the checks after it index the first entry.
        ASSERT_EQ(logged.size(), 1);
        EXPECT_EQ(logged[0].type, QtWarningMsg);
        for (const QString &part : c.named)
            EXPECT_TRUE(logged[0].text.contains(part))
                << logged[0].text.toStdString() << " lacks " << part.toStdString();
    }
}

// A skin loaded before the tag window and the playlist editor exist makes
// them, hidden, in the skin's colours; "X" discards them, and the next use
// brings them back in their design colours.
TEST_F(SkinLoad, RestylesTheSecondaryWindowsUntilTheyAreClosed) {
    // Neither window may exist yet; otherwise finding them after the load would not prove that the
    // load made them.
    ASSERT_EQ(m_form->tagWindow(false), nullptr);
    ASSERT_EQ(m_form->playlistEditor(false), nullptr);
    putPicture();
    load(goodSkin());
    TagWindow *tags = m_form->tagWindow(false);
    PlaylistEditor *playlist = m_form->playlistEditor(false);
    ASSERT_NE(tags, nullptr);
    ASSERT_NE(playlist, nullptr);
    EXPECT_FALSE(tags->isVisible());
    EXPECT_FALSE(playlist->isVisible());

    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label7",
                             "LabelSave", "Label11", "Label18", "Title"})
        EXPECT_EQ(foreColorOf(controlOf(tags, name)), kFore) << "tag window " << name;
    for (const char *name :
         {"Label1", "Label2", "Label3", "Label4", "Label7", "Label11", "Label18", "DragDrop"})
        EXPECT_EQ(foreColorOf(controlOf(playlist, name)), kFore) << "playlist " << name;
    // Not in the table: the tag window's drag handle.
    EXPECT_NE(foreColorOf(tags->skinPart(SkinPart::DragLabel)), kFore);
    for (SkinnedWindow *window :
         {static_cast<SkinnedWindow *>(tags), static_cast<SkinnedWindow *>(playlist)}) {
        auto *frame = qobject_cast<Shape *>(window->skinPart(SkinPart::Frame));
        EXPECT_EQ(frame->fillColor(), kBack);
        EXPECT_EQ(frame->borderColor(), kFore);
    }
    // A list draws its items with the Text and Base roles, so foreColorOf(), which reads
    // WindowText, does not fit here.
    auto *list = qobject_cast<QListWidget *>(controlOf(playlist, "List1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Colors::colorFromRgb(list->palette().color(QPalette::Text).rgb()), kFore);
    EXPECT_EQ(Colors::colorFromRgb(list->palette().color(QPalette::Base).rgb()), kBack);

    playlist->show();
    playlist->closeWindow();
    // Deferred deletions wait for the event loop, which does not run in this test, so they are
    // delivered by hand. After this the playlist pointer must not be used; ask the form again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_form->playlistEditor(false), nullptr);
    // Without the argument the editor is created when there is none, unlike the calls with false
    // above.
    PlaylistEditor *fresh = m_form->playlistEditor();
    EXPECT_NE(qobject_cast<Shape *>(controlOf(fresh, "Shape1"))->fillColor(), kBack);
    EXPECT_NE(foreColorOf(controlOf(fresh, "Label1")), kFore);
    // The tag window was not closed and keeps the skin.
    EXPECT_EQ(foreColorOf(controlOf(m_form->tagWindow(false), "Label1")), kFore);

    // Now an editor in its design colours already exists, so this load has to recolour it rather
    // than make a new one.
    load(goodSkin());
    EXPECT_EQ(
        qobject_cast<Shape *>(controlOf(m_form->playlistEditor(false), "Shape1"))->fillColor(),
        kBack);
}

// Guards against effects that add up, such as a window that shifts or an outline cut from an
// already cut picture. The same file is loaded both times, so any difference comes from the
// repeat.
TEST_F(SkinLoad, LoadingTwiceEqualsLoadingOnce) {
    putPicture();
    const QString skin = goodSkin();
    load(skin);
    const QImage once = picture();
    const QRegion outline = m_form->mask();
    const QSize size = m_form->size();
    load(skin);
    EXPECT_EQ(picture(), once);
    EXPECT_EQ(m_form->mask(), outline);
    EXPECT_EQ(m_form->size(), size);
    EXPECT_EQ(m_form->pos(), QPoint(120, 80));
    EXPECT_EQ(foreColorOf(control("Label20")), kFore);
}

// The program's own folder comes first; the user's data folder after it.
TEST_F(SkinLoad, ProgramFolderComesBeforeTheDataFolders) {
    // The program's folder is shared by all runs of this test binary, so the process id in the
    // name keeps two runs at the same time from using each other's file.
    const QString name =
        QStringLiteral("kovra-test-%1.bmp").arg(QCoreApplication::applicationPid());
    putPicture(name);
    const QString inProgramDir = QCoreApplication::applicationDirPath() + "/" + name;
    // The same name at 30 x 20 instead of 60 x 40: the window's size afterwards tells which of the
    // two files was loaded.
    ASSERT_TRUE(PictureFixtures::expected(QSize(30, 20), kKey, kBoxes).save(inProgramDir, "BMP"));
    EXPECT_EQ(SkinLoader::findPicture(name), inProgramDir);
    load(goodSkin(name.toUtf8()));
    // This file lies outside the temporary folder and is not cleaned up with it, so it goes before
    // the remaining checks. The window already has its size, and the lookup below must now fall
    // through to the user's folder.
    QFile::remove(inProgramDir);
    EXPECT_EQ(m_form->size(), QSize(30, 20));
    EXPECT_EQ(SkinLoader::findPicture(name), skinsDir() + "/" + name);
}

TEST(SkinLoader, BareFileNames) {
    // Spaces and a leading dot are fine. Refused are the empty name, the two dot names, either
    // kind of slash and the control characters CR, LF and NUL. The NUL is added as a QChar because
    // a C string literal would end there.
    const QList<QPair<QString, bool>> cases{
        {"wood.bmp", true},    {"dark wood.gif", true},
        {".hidden.bmp", true}, {"", false},
        {".", false},          {"..", false},
        {"a/b.bmp", false},    {"/etc/passwd", false},
        {"..\\b.bmp", false},  {"\nwood.bmp", false},
        {"wood.bmp\r", false}, {QString("a") + QChar(0) + "b", false},
    };
    for (const auto &[name, bare] : cases)
        EXPECT_EQ(SkinLoader::isBareFileName(name), bare) << name.toStdString();
}

TEST(SkinLoader, ColourSlices) {
    // Line-break characters around the number are ignored, and reading stops at the first
    // character that does not belong, so "1e40" gives 1. Text without a number gives 0, which is
    // black and not a failure; no value comes back just for numbers below 0 or above 0xFFFFFF.
    const QList<QPair<QString, std::optional<quint32>>> cases{
        {"&H00000FF&\r", 0xFF},
        {"\n&H00000FF&\r", 0xFF},
        {"&H0FFFFFF&\r", 0xFFFFFF},
        {"Text1", 0},
        {"", 0},
        {"&H1000000&\r", std::nullopt},
        {"&HFFFFFFFF&", std::nullopt},
        {"-1", std::nullopt},
        {"1e40", 1},
        {"99999999999", std::nullopt},
    };
    for (const auto &[slice, colour] : cases)
        EXPECT_EQ(SkinLoader::colorOf(slice), colour) << slice.toStdString();
}

} // namespace

namespace {

// Every picture kind a skin may name gives the window the picture's size
// and the outline of its opaque pixels.
TEST_F(SkinLoad, EveryPictureKindSizesAndShapesTheWindow) {
    const QImage expected = PictureFixtures::expected(kPictureSize, kKey, kBoxes);
    const QString png = m_dir.filePath("reference.png");
    ASSERT_TRUE(expected.save(png));
    const auto convert = [&](const QString &name, const QString &format) {
        // Needs ImageMagick's convert on the path. execute() waits for it and returns its exit
        // code, or a negative value if it can't start or crashes, so 0 alone means success. The
        // prefix before the colon sets the format, which is how p.dib gets bitmap contents.
        return QProcess::execute("convert", {png, "-type", "TrueColor",
                                             format + ":" + skinsDir() + "/" + name}) == 0;
    };
    ASSERT_TRUE(convert("p.bmp", "BMP3"));
    ASSERT_TRUE(convert("p.dib", "BMP3"));
    ASSERT_TRUE(convert("p.gif", "GIF"));
    ASSERT_TRUE(convert("p.ico", "ICO"));
    ASSERT_TRUE(convert("p.jpg", "JPG"));
    ASSERT_TRUE(convert("p.png", "PNG"));
    write(skinsDir() + "/p.cur", PictureFixtures::cur(expected));
    write(skinsDir() + "/p.emf", PictureFixtures::emf(kPictureSize, kKey, kBoxes));
    // ImageMagick leaves a metafile's first column unpainted (white): with a
    // white key that column is cut away like the rest of the background.
    const QRgb white = qRgb(255, 255, 255);
    write(skinsDir() + "/p.wmf", PictureFixtures::wmf(kPictureSize, white, kBoxes));

    const QRegion exact = RegionFromPicture(expected);
    for (const char *ext : {"bmp", "dib", "gif", "ico", "cur", "emf", "wmf", "jpg", "png"}) {
        SCOPED_TRACE(ext);
        m_form = std::make_unique<PlayerWindow>(m_fake);
        const QString name = QStringLiteral("p.") + ext;
        load(goodSkin(name.toUtf8()));
        EXPECT_EQ(m_form->size(), kPictureSize);
        // Compares with what the loader makes of the same file, so it also holds for kinds that
        // don't reproduce the boxes exactly. For jpg it is the one outline check.
        EXPECT_EQ(m_form->mask(),
                  RegionFromPicture(PictureLoader::loadFile(skinsDir() + "/" + name)));
        // Made a QString so that the comparisons below go by content and not by pointer.
        const QString kind = ext;
        if (kind == "jpg")
            continue; // its blended key colour gives no exact outline
        if (kind == "emf" || kind == "wmf") {
            // A renderer may move a box's edge by a pixel or two, no more.
            EXPECT_TRUE(m_form->mask().contains(QRect(7, 7, 26, 16)));
            // Both inner rectangles are the boxes drawn in by two pixels on each side: 40,10 with
            // 15 x 28 becomes 42,12 with 11 x 24.
            EXPECT_TRUE(m_form->mask().contains(QRect(42, 12, 11, 24)));
            // The first box starts at 5 from the left and top; two pixels of drift reach 3, so
            // columns and rows 0 to 2 must stay clear.
            EXPECT_FALSE(m_form->mask().intersects(QRect(0, 0, 3, 40)));
            EXPECT_FALSE(m_form->mask().intersects(QRect(0, 0, 60, 3)));
            int differing = 0;
            // xored() leaves the pixels that are in one outline and not the other. A region's
            // rectangles don't overlap, so adding their areas counts each pixel once.
            for (const QRect &r : m_form->mask().xored(exact))
                differing += r.width() * r.height();
            // The outlines of the boxes are 2 x (30 + 20) and 2 x (15 + 28) long; at two pixels
            // wide that allows 372 differing pixels.
            EXPECT_LE(differing, 2 * 2 * (30 + 20 + 15 + 28)); // two pixels round each box
        } else {
            EXPECT_EQ(m_form->mask(), exact);
        }
    }
}

} // namespace

namespace {

TEST(SkinLoader, TheSkinDialogStartsWhereTheSkinsAre) {
    QTemporaryDir dir;
    for (const char *folder : {"last", "user", "system", "program", "bare"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    // Opening for writing creates an empty skin file. It is what tells "program" from "bare": the
    // program folder counts when it holds a skin, not merely because it exists.
    QFile(dir.filePath("program/ember.kvs")).open(QIODevice::WriteOnly);
    const QString last = dir.filePath("last/mine.kvs");
    const QString user = dir.filePath("user"), system = dir.filePath("system");
    const QString gone = dir.filePath("gone");
    struct Case {
        const char *what;
        QString lastSkin;
        QStringList dataFolders;
        QString program;
        QString startsIn;
    } cases[] = {
        {"beside the skin loaded last",
         last,
         {user, system},
         dir.filePath("program"),
         dir.filePath("last")},
        {"the user's folder", "", {user, system}, dir.filePath("program"), user},
        {"the first folder that exists", "", {gone, system}, dir.filePath("program"), system},
        {"a build tree's samples", "", {gone}, dir.filePath("program"), dir.filePath("program")},
        {"a program folder without skins", "", {gone}, dir.filePath("bare"), ""},
        {"the last skin's folder is gone", gone + "/x.kvs", {user}, dir.filePath("bare"), user},
    };
    // The cases fix the order of preference: the last skin's folder, the data folders in turn, the
    // program folder, and an empty string when none fits. Folders that don't exist are passed
    // over.
    for (const Case &c : cases)
        EXPECT_EQ(SkinLoader::skinDialogFolder(c.lastSkin, c.dataFolders, c.program).toStdString(),
                  c.startsIn.toStdString())
            << c.what;
}

TEST_F(SkinLoad, TheSkinDialogOpensBesideTheLastSkinLoaded) {
    putPicture();
    m_form->loadSkin(); // cancelled
    const QString skin = goodSkin();
    // Loads without a dialog, so the count of shows below stays at two, from the loads before and
    // after it.
    ASSERT_TRUE(m_form->loadSkinFile(skin)); // as a remembered skin loads at start
    m_form->loadSkin();
    const auto &shows = m_fake.dialog("skinDialog").shows;
    ASSERT_EQ(shows.size(), 2);
    EXPECT_EQ(shows[0].initialFolder.toStdString(), skinsDir().toStdString())
        << "before any skin: the user's skin folder";
    // goodSkin() writes into the root of the temporary folder, so that is where the second dialog
    // must open.
    EXPECT_EQ(shows[1].initialFolder.toStdString(), m_dir.path().toStdString());
}

// A colour property as a row of the skin load sets it.
quint32 colourOf(QWidget *control, SkinLoader::Property property) {
    using P = SkinLoader::Property;
    switch (property) {
    case P::ForeColor:
        return Colors::colorFromRgb(control->palette().color(QPalette::WindowText).rgb());
    case P::BackColor:
        return Colors::colorFromRgb(control->palette().color(QPalette::Button).rgb());
    case P::BorderColor:
        // Shapes and lines both have a border colour but are separate types; the cast gives null
        // for a line, which is then read below.
        if (auto *shape = qobject_cast<Shape *>(control))
            return shape->borderColor();
        return qobject_cast<Line *>(control)->borderColor();
    case P::FillColor:
        return qobject_cast<Shape *>(control)->fillColor();
    }
    return 0xFFFFFFFF;
}

TEST_F(SkinLoad, BuiltInSkinPutsBackPictureAndColoursAsAStartShowsThem) {
    putPicture();
    // Both windows are open before the skin loads, so the reset has to recolour windows in use and
    // not just ones made later.
    m_form->tagWindow()->show();
    m_form->playlistEditor()->show();
    load(goodSkin());
    ASSERT_EQ(m_form->size(), kPictureSize);
    ASSERT_EQ(foreColorOf(control("Label1")), kFore);
    QMenu *menu = m_form->contextMenu();
    // Goes through the menu entry itself, found by its text. If no entry matched, nothing would be
    // triggered and the check after it would fail.
    for (QAction *action : menu->actions())
        if (action->text() == "Built-in Skin")
            action->trigger();
    delete menu;
    EXPECT_TRUE(pictureUnchanged()) << "picture, size, outline and place as at start";

    // The comparison window gets its own bindings, declared first so that they outlive it.
    FakeBindings freshFake;
    PlayerWindow fresh(freshFake);
    // Calls the getters without false, so the secondary windows of the fresh form are created and
    // can be compared.
    auto windows = [](PlayerWindow &form, SkinLoader::Window w) -> SkinnedWindow * {
        switch (w) {
        case SkinLoader::Window::Player:
            return &form;
        case SkinLoader::Window::Tags:
            return form.tagWindow();
        case SkinLoader::Window::Playlist:
            return form.playlistEditor();
        }
        return nullptr;
    };
    // Compares each row with a window that has had no skin, so no design colour is written down
    // here and a new row is covered without a change.
    for (const SkinLoader::Row &row : SkinLoader::rows()) {
        QWidget *restored = windows(*m_form, row.window)->skinPart(row.part);
        QWidget *design = windows(fresh, row.window)->skinPart(row.part);
        ASSERT_TRUE(restored && design) << row.control;
        EXPECT_EQ(colourOf(restored, row.property), colourOf(design, row.property))
            << row.control << " on window " << int(row.window);
    }
    // The list's background too, which shares the palette with its text.
    auto *list = qobject_cast<QListWidget *>(controlOf(m_form->playlistEditor(), "List1"));
    auto *designList = qobject_cast<QListWidget *>(controlOf(fresh.playlistEditor(), "List1"));
    ASSERT_TRUE(list && designList);
    // colourOf() does not read the Base role, so the loop above can't notice a list background
    // left in the skin's colour.
    EXPECT_EQ(list->palette().color(QPalette::Base), designList->palette().color(QPalette::Base));

    // A skin loads again as before.
    load(goodSkin());
    EXPECT_EQ(m_form->size(), kPictureSize);
    EXPECT_EQ(foreColorOf(control("Label1")), kFore);
}

} // namespace
