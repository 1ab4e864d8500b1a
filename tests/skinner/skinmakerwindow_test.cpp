/*
 * Drives a whole SkinMakerWindow with scripted dialogs and checks its buttons, hidden fields,
 * preview and saved files. A test queues answers by dialog name in the fake, calls a handler such
 * as pickBackColour, then reads the outcome from the window's fields, from the fake's record of
 * shows and messages, or from disk. The handlers build on one another: colours and a picture name
 * land in fields 1 to 3, compile joins them into field 4, and saveAs writes what was last
 * compiled. Tests call updatePreview themselves, so none has to wait for a timer.
 */
#include "fakedialogbindings.h"
#include "findcontrol.h"
#include "outlinepreview.h"
#include "shape.h"
#include "skinfileio.h"
#include "skinmakerwindow.h"
#include "statefield.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace skinner;

using Answer = FakeCommonDialog::Answer;

namespace {

const QStringList PictureFilters = {
    "Supported Picture Files (*.bmp *.dib *.gif *.jpg *.wmf *.emf *.ico *.cur)",
    "PNG Pictures (*.png)", "WebP Pictures (*.webp)", "SVG Pictures (*.svg)"};

QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// gtest builds a new fixture object for each test, so no queued answer, message or field text
// carries over from one test to the next.
class SkinMaker : public ::testing::Test {
protected:
    SkinMaker() : form(fake) {}

    // Takes 1 to 5, in the order of the captions below. The lookup goes by accessible name, so a
    // button that loses the name a screen reader speaks is not found.
    QPushButton *button(int n) {
        static const char *const captions[] = {"BackColor", "ForeColor", "Main Picture", "Compile",
                                               "Save As"};
        return findByAccessibleName<QPushButton>(&form, QAccessible::Button, captions[n - 1]);
    }
    // The four hidden fields: background, foreground, picture, skin text.
    StateField *field(int n) {
        // Here n runs from 1 to 4; background is 1 and foreground 2, the reverse of their order in
        // the skin text.
        static const char *const names[] = {"Background colour", "Foreground colour",
                                            "Picture name", "Skin text"};
        return findByAccessibleName<StateField>(&form, QAccessible::Client, names[n - 1]);
    }
    QString text(int n) { return field(n)->text(); }
    // Writes past the dialogs, which lets a test plant text that no colour pick would produce.
    void setText(int n, const QString &t) { field(n)->setText(t); }
    // Which of the five buttons are enabled, e.g. "11100".
    QString enabled() {
        QString flags;
        for (int n = 1; n <= 5; ++n)
            flags += button(n)->isEnabled() ? '1' : '0';
        return flags;
    }
    Shape *shape() { return form.findChild<Shape *>(); }
    QColor fill() { return shape()->fillColor(); }
    QColor word() {
        return findByAccessibleName<QLabel>(&form, QAccessible::StaticText, "Preview")
            ->palette()
            .color(QPalette::WindowText);
    }
    // Colours and picture, then Compile.
    void compile(quint32 back, quint32 fore, const QString &picture) {
        // Assigning replaces whatever answers were still queued, so this also works after earlier
        // picks.
        fake.dialog("backColourDialog").answers = {Answer::colour(back)};
        fake.dialog("foreColourDialog").answers = {Answer::colour(fore)};
        fake.dialog("pictureDialog").answers = {Answer::file(picture)};
        form.pickBackColour();
        form.pickForeColour();
        form.pickPicture();
        form.compile();
    }
    QStringList filesIn(const QTemporaryDir &dir) {
        // QDir sorts by name by default, so tests can compare against a fixed list. Subfolders are
        // listed too.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Must stay above form: members are built in declaration order, and form is constructed from
    // fake.
    FakeDialogBindings fake;
    SkinMakerWindow form;
};

} // namespace

TEST_F(SkinMaker, StartsWithItsDesign) {
    EXPECT_EQ(form.windowTitle(), "Skin Maker for Kovra");
    EXPECT_EQ(form.size(), QSize(201, 80));
    const struct {
        int n;
        QString caption;
        QRect geometry;
    } buttons[] = {
        {1, "BackColor", {8, 8, 83, 17}},     {2, "ForeColor", {112, 8, 83, 17}},
        {3, "Main Picture", {8, 32, 83, 17}}, {4, "Compile", {112, 32, 83, 17}},
        {5, "Save As", {8, 56, 83, 17}},
    };
    for (const auto &b : buttons) {
        EXPECT_EQ(button(b.n)->text(), b.caption);
        EXPECT_EQ(button(b.n)->geometry(), b.geometry) << b.n;
    }
    EXPECT_EQ(enabled(), "10000");
    EXPECT_EQ(shape()->geometry(), QRect(112, 56, 83, 17));
    EXPECT_EQ(findByAccessibleName<QLabel>(&form, QAccessible::StaticText, "Preview")->text(),
              "Preview");
    EXPECT_EQ(findByAccessibleName<QLabel>(&form, QAccessible::StaticText, "Preview")->geometry(),
              shape()->geometry());
    EXPECT_EQ((QStringList{text(1), text(2), text(3), text(4)}),
              (QStringList{"Text1", "Text1", "Text1", "Text4"}));
    // The fields still hold their initial text, and an update with it in place must leave both
    // fill and word black.
    form.updatePreview();
    EXPECT_EQ(fill(), QColor(Qt::black));
    EXPECT_EQ(shape()->fillStyle(), Shape::FillStyle::Solid);
    EXPECT_EQ(word(), QColor(Qt::black));
    auto *timer = form.findChild<QTimer *>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(fake.dialog("saveDialog").shows.size(), 0);
}

TEST_F(SkinMaker, ButtonsEnableInOrderAndStayEnabled) {
    // The colour dialogs get no answers, and the steps below treat that as a cancel.
    fake.dialog("pictureDialog").answers = {Answer::cancel(), Answer::file("/pics/wood.bmp")};
    const struct {
        // Pointers to the handlers let the table fix the order of steps; each row starts from the
        // state the one before left behind.
        void (SkinMakerWindow::*click)();
        const char *after;
    } steps[] = {
        {&SkinMakerWindow::pickBackColour, "11000"}, // cancelled: black taken
        {&SkinMakerWindow::pickForeColour, "11100"}, // cancelled too
        {&SkinMakerWindow::pickPicture, "11100"},    // cancelled picture: nothing
        {&SkinMakerWindow::pickPicture, "11110"},    {&SkinMakerWindow::compile, "11111"},
        {&SkinMakerWindow::pickBackColour, "11111"}, // earlier buttons reset nothing
        {&SkinMakerWindow::pickPicture, "11111"},
    };
    for (const auto &s : steps) {
        (form.*s.click)();
        EXPECT_EQ(enabled(), s.after);
    }
    // A colour dialog cancelled before it ever had an answer hands over 0, written as a full
    // literal, so field and button move on as after a real pick.
    EXPECT_EQ(text(1), "&H0000000&");
    EXPECT_EQ(text(2), "&H0000000&");
}

TEST_F(SkinMaker, ClickingTheButtonsRunsTheirHandlers) {
    fake.dialog("backColourDialog").answers = {Answer::colour(0x0000FF)};
    // Goes through the button itself, where many tests call the handler directly; a lost
    // connection would show here.
    button(1)->click();
    EXPECT_EQ(text(1), "&H00000FF&");
    EXPECT_TRUE(button(2)->isEnabled());
}

// Without a mouse: Tab walks the enabled buttons row by row, Space and
// Return run the focused one.
TEST_F(SkinMaker, TabReachesTheButtonsInReadingOrderAndReturnOrSpaceRunsThem) {
    form.show();
    form.activateWindow();
    // Focus and key events need an active window, so without one the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Tab passes over disabled buttons, and at the start just the first is enabled. They are
    // switched on by hand to keep dialogs out of the walk.
    for (int n = 2; n <= 5; ++n)
        button(n)->setEnabled(true);
    button(1)->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // Starting on BackColor, the fifth Tab wraps round to it again.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << spokenName(QApplication::focusWidget());
    }
    EXPECT_EQ(walked,
              (QStringList{"ForeColor", "Main Picture", "Compile", "Save As", "BackColor"}));

    // Two different colours show which key press ran the handler: Return takes the first, Space
    // the second.
    fake.dialog("backColourDialog").answers = {Answer::colour(0x0000FF), Answer::colour(0x00FF00)};
    QTest::keyClick(button(1), Qt::Key_Return);
    EXPECT_EQ(text(1), "&H00000FF&");
    QTest::keyClick(button(1), Qt::Key_Space);
    EXPECT_EQ(text(1), "&H000FF00&");
    EXPECT_EQ(fake.dialog("backColourDialog").shows.size(), 2);
}

TEST_F(SkinMaker, CancelledColourDialogKeepsTheDialogsPreviousColour) {
    // The cancel comes second, so there is a previous colour to fall back on; black here would
    // mean it was lost.
    fake.dialog("backColourDialog").answers = {Answer::colour(0x80FF00), Answer::cancel()};
    fake.dialog("foreColourDialog").answers = {Answer::colour(0xABCDEF), Answer::cancel()};
    form.pickBackColour();
    form.pickForeColour();
    form.pickBackColour();
    form.pickForeColour();
    EXPECT_EQ(text(1), "&H080FF00&");
    EXPECT_EQ(text(2), "&H0ABCDEF&");
    // Shows count from 0, so this is the second opening, which must offer the colour chosen in the
    // first.
    EXPECT_EQ(fake.dialog("backColourDialog").shows.value(1).offeredColor, 0x80FF00u);
}

TEST_F(SkinMaker, PictureDialogTakesTheBareNameAndSetsItsFilterEachTime) {
    fake.dialog("pictureDialog").answers = {Answer::file("/home/me/My Skins/dark wood.gif"),
                                            Answer::cancel()};
    form.pickPicture();
    EXPECT_EQ(text(3), "dark wood.gif");
    form.pickPicture();
    EXPECT_EQ(text(3), "dark wood.gif"); // the cancel changed nothing
    ASSERT_EQ(fake.dialog("pictureDialog").shows.size(), 2);
    for (const auto &show : fake.dialog("pictureDialog").shows) {
        EXPECT_EQ(show.kind, "open");
        EXPECT_EQ(show.nameFilters, PictureFilters);
    }
}

TEST_F(SkinMaker, APictureKovraCannotShowIsRefusedWithAMessage) {
    struct Case {
        // The extension decides, in upper or lower case. photo.jpeg is taken although the dialog's
        // filter names just *.jpg, and logo.svgz is refused although .svg is taken.
        QString picked;
        bool taken;
    } cases[] = {
        {"/pics/logo.xcf", false},     {"/pics/sunset.png", true}, {"/pics/SUNSET.PNG", true},
        {"/pics/photo.jpeg", true},    {"/pics/old.Bmp", true},    {"/pics/scan.tiff", false},
        {"/pics/no extension", false}, {"/pics/sky.webp", true},   {"/pics/logo.SVG", true},
        {"/pics/logo.svgz", false},
    };
    fake.dialog("backColourDialog").answers = {Answer::colour(0)};
    fake.dialog("foreColourDialog").answers = {Answer::colour(0)};
    form.pickBackColour();
    form.pickForeColour();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        fake.messages().messages().clear();
        // A known name shows whether the pick replaced the field or left it alone.
        setText(3, "before");
        fake.dialog("pictureDialog").answers = {Answer::file(c.picked)};
        form.pickPicture();
        if (c.taken) {
            // Drops /pics/, six characters, which leaves the bare name.
            EXPECT_EQ(text(3), c.picked.mid(6));
            EXPECT_TRUE(fake.messages().messages().isEmpty());
            continue;
        }
        EXPECT_EQ(text(3), "before");
        ASSERT_EQ(fake.messages().messages().size(), 1);
        EXPECT_TRUE(fake.messages().messages().at(0).prompt.contains(c.picked));
        EXPECT_EQ(fake.messages().messages().at(0).title, "KovraSkinner");
        // The first pick, refused, enabled nothing.
        if (c.picked.endsWith(".xcf")) {
            // Compile is still off here. sunset.png, next in the table, turns it on for good, so
            // this can be checked for the first case alone.
            EXPECT_EQ(enabled(), "11100");
        }
    }
}

TEST_F(SkinMaker, CompileComposesForegroundFirst) {
    // The helper takes the background first, but the text must open with the foreground, 0x0000FF.
    compile(0xFFFFFF, 0x0000FF, "/skins/wood.bmp");
    EXPECT_EQ(text(4), "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp");
}

TEST_F(SkinMaker, PreviewFollowsTheChosenColours) {
    // A dialog colour holds red in its low byte and blue in its high byte, so 0x0000FF becomes
    // QColor(255, 0, 0).
    fake.dialog("backColourDialog").answers = {Answer::colour(0x0000FF)}; // red
    fake.dialog("foreColourDialog").answers = {Answer::colour(0xFF0000)}; // blue
    form.pickBackColour();
    form.updatePreview();
    EXPECT_EQ(fill(), QColor(255, 0, 0));
    EXPECT_EQ(word(), QColor(Qt::black)); // no foreground yet
    form.pickForeColour();
    form.updatePreview();
    EXPECT_EQ(word(), QColor(0, 0, 255));

    // What the window paints: the fill inside the border.
    const QImage picture = form.grab().toImage();
    // The label shares the shape's rectangle, so it must let the fill show through here.
    EXPECT_EQ(picture.pixelColor(shape()->geometry().topLeft() + QPoint(3, 3)), QColor(255, 0, 0));
}

TEST_F(SkinMaker, PreviewShowsBlackWhileAColourDialogIsOpen) {
    QList<QColor> seen;
    fake.dialog("backColourDialog").answers = {Answer::colour(0x00FF00), Answer::colour(0x0000FF)};
    fake.dialog("foreColourDialog").answers = {Answer::colour(0x00FF00)};
    // Both colours are set to green first, so black during a dialog cannot be a leftover from the
    // start.
    form.pickBackColour();
    form.pickForeColour();
    form.updatePreview();
    // The hook runs while the fake dialog counts as open, so the update inside it sees the window
    // in that state.
    fake.dialog("backColourDialog").whileShown = [&] {
        form.updatePreview();
        seen << fill();
    };
    fake.dialog("foreColourDialog").whileShown = [&] {
        form.updatePreview();
        seen << word();
    };
    form.pickBackColour();
    fake.dialog("foreColourDialog").answers = {Answer::cancel()};
    form.pickForeColour();
    EXPECT_EQ(seen, (QList<QColor>{Qt::black, Qt::black}));
    form.updatePreview();
    EXPECT_EQ(fill(), QColor(255, 0, 0));
    EXPECT_EQ(word(), QColor(0, 255, 0)); // the cancelled dialog's previous colour
}

TEST_F(SkinMaker, PreviewSkipsEachColourItCannotShow) {
    fake.dialog("backColourDialog").answers = {Answer::colour(0x0000FF)};
    fake.dialog("foreColourDialog").answers = {Answer::colour(0x00FF00)};
    form.pickBackColour();
    form.pickForeColour();
    form.updatePreview();
    // Rows run in order, and a colour that cannot be shown keeps what the row before left. The
    // fill starts red: the overflow in row 1 leaves it red, row 2 turns it blue, and 0x1000000 in
    // row 3, one above 0xFFFFFF, leaves it blue. The word goes from green to blue in row 1 and
    // stays so in row 2, where the text reads as -1.
    const struct {
        QString back, fore;
        QColor fill, word;
    } cases[] = {
        {"99999999999", "&H0FF0000&", QColor(255, 0, 0), QColor(0, 0, 255)}, // overflow
        {"&H0FF0000&", "&HFFFFFFFF&", QColor(0, 0, 255), QColor(0, 0, 255)}, // -1
        {"&H1000000&", "&H00000FF&", QColor(0, 0, 255), QColor(255, 0, 0)},  // too large
        {"Text1", "Text1", QColor(0, 0, 255), QColor(0, 0, 0)},              // reads 0
    };
    for (const auto &c : cases) {
        setText(1, c.back);
        setText(2, c.fore);
        form.updatePreview();
        EXPECT_EQ(fill(), c.fill) << c.back.toStdString();
        EXPECT_EQ(word(), c.word) << c.fore.toStdString();
    }
}

TEST_F(SkinMaker, SavesTheLastCompileAsTyped) {
    QTemporaryDir dir;
    compile(0xFFFFFF, 0x0000FF, "/skins/my wood.bmp");
    const QByteArray expected = "&H00000FF&\r\n&H0FFFFFF&\r\nmy wood.bmp\r\n";
    // The second path has no extension, and the file must be written under that bare name.
    fake.dialog("saveDialog").answers = {Answer::file(dir.filePath("first.kvs")),
                                         Answer::file(dir.filePath("second"))};
    form.saveAs();
    fake.dialog("backColourDialog").answers = {Answer::colour(0x123456)}; // not compiled: not saved
    form.pickBackColour();
    form.saveAs();
    EXPECT_EQ(filesIn(dir), (QStringList{"first.kvs", "second"}));
    EXPECT_EQ(contents(dir.filePath("first.kvs")), expected);
    // Same bytes as the first file: the new background sits in its field, but the compiled text
    // has not changed.
    EXPECT_EQ(contents(dir.filePath("second")), expected);
    ASSERT_EQ(fake.dialog("saveDialog").shows.size(), 2);
    EXPECT_EQ(fake.dialog("saveDialog").shows[0].kind, "save");
    EXPECT_EQ(fake.dialog("saveDialog").shows[0].nameFilters,
              QStringList{"Kovra Skin Files (*.kvs)"});
    // A name typed without an extension becomes "sunset.kvs" in the dialog.
    EXPECT_EQ(fake.dialog("saveDialog").shows[0].defaultSuffix, "kvs");
    // The second dialog starts from the path saved last.
    EXPECT_EQ(fake.dialog("saveDialog").shows[1].offeredFileName, dir.filePath("first.kvs"));
    EXPECT_TRUE(fake.messages().messages().isEmpty());

    // What the player reads from it.
    const std::optional<SkinSlices> slices = SliceSkinText(dir.filePath("second"));
    ASSERT_TRUE(slices);
    EXPECT_EQ(ColorFromText(slices->foreground), 0x0000FF);
    EXPECT_EQ(ColorFromText(slices->background), 0xFFFFFF);
    EXPECT_EQ(slices->pictureName, "my wood.bmp");
}

TEST_F(SkinMaker, CancelledSaveWritesNothing) {
    QTemporaryDir dir;
    compile(0, 0, "/a.bmp");
    fake.dialog("saveDialog").answers = {Answer::file(dir.filePath("a.kvs")), Answer::cancel()};
    form.saveAs();
    const QByteArray saved = contents(dir.filePath("a.kvs"));
    form.compile();
    fake.dialog("backColourDialog").answers = {Answer::colour(0xFFFFFF)};
    form.pickBackColour();
    form.compile(); // a new skin text, which the cancel must not write
    form.saveAs();
    EXPECT_EQ(contents(dir.filePath("a.kvs")), saved);
    EXPECT_EQ(filesIn(dir), QStringList{"a.kvs"});
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(SkinMaker, FailedSaveSaysWhyAndKeepsFilesAndWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QString old = dir.filePath("old.kvs");
    {
        // The inner block closes the file, which flushes it, before the window tries to save
        // beside it.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old skin");
    }
    compile(0xFFFFFF, 0x0000FF, "/wood.bmp");
    // A missing parent folder, a folder in place of a file, and a file in place of a folder.
    const QString targets[] = {dir.filePath("no such folder/new.kvs"), dir.filePath("folder"),
                               old + "/new.kvs"};
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        fake.messages().messages().clear();
        fake.dialog("saveDialog").answers = {Answer::file(target)};
        form.saveAs();
        ASSERT_EQ(fake.messages().messages().size(), 1);
        const auto message = fake.messages().messages().first();
        EXPECT_TRUE(message.prompt.contains(target)) << message.prompt.toStdString();
        EXPECT_EQ(message.title, "KovraSkinner");
        // All five buttons and the compiled text survive, so Save As can be tried again with
        // another name.
        EXPECT_EQ(enabled(), "11111");
        EXPECT_EQ(text(4), "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp");
    }
    EXPECT_EQ(contents(old), "old skin");
    // Neither a partial skin nor a temporary file may remain, at the top or inside folder.
    EXPECT_EQ(filesIn(dir), (QStringList{"folder", "old.kvs"}));
    EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
}

// The picture picked is shown below the controls as the player would cut
// it: every pixel outside its outline shows the grey board, every pixel
// inside shows the picture (its soft edge blended with the board). A picture
// that cannot be drawn shows nothing and the window has its design size.
TEST_F(SkinMaker, PreviewShowsThePicturesOutline) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No pixel of either picture is grey.
    QImage soft(41, 33, QImage::Format_ARGB32);
    for (int y = 0; y < soft.height(); ++y)
        for (int x = 0; x < soft.width(); ++x) {
            // Distance from the centre sets alpha: opaque up to radius 12, fully transparent from
            // 16, and 128 at radius 14, the lowest value the cut at half keeps.
            const double r = std::hypot(x - 20.0, y - 16.0);
            const int alpha = std::clamp(int(std::lround((16.0 - r) / 4.0 * 255)), 0, 255);
            soft.setPixel(x, y, qRgba(200 + x, 40 + y, 10, alpha));
        }
    ASSERT_TRUE(soft.save(dir.filePath("soft.png")));
    const QRgb key = qRgb(255, 0, 255);
    QImage keyed(50, 20, QImage::Format_RGB32);
    keyed.fill(key);
    // RGB32 has no alpha, so the flat key colour marks what to cut. The part to keep is a slanted
    // block from x = 4 + y to 29.
    for (int y = 2; y < 18; ++y)
        for (int x = 4 + y; x < 30; ++x)
            keyed.setPixel(x, y, qRgb(200, 40, 10));
    ASSERT_TRUE(keyed.save(dir.filePath("keyed.bmp")));

    const struct {
        QString name;
        QImage drawn;
        // Says which pixels of the drawn picture should show the board: alpha below half for one,
        // the key colour for the other.
        std::function<bool(QRgb)> cut;
    } cases[] = {
        {"soft.png", soft, [](QRgb c) { return qAlpha(c) < 128; }},
        {"keyed.bmp", keyed, [key](QRgb c) { return c == key; }},
    };
    fake.dialog("backColourDialog").answers = {Answer::colour(0)};
    fake.dialog("foreColourDialog").answers = {Answer::colour(0)};
    form.pickBackColour();
    form.pickForeColour();
    auto *preview =
        findByAccessibleName<OutlinePreview>(&form, QAccessible::Client, "Outline preview");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isHidden());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        fake.dialog("pictureDialog").answers = {Answer::file(dir.filePath(c.name))};
        form.pickPicture();
        ASSERT_FALSE(preview->isHidden());
        ASSERT_EQ(preview->size(), c.drawn.size());
        EXPECT_TRUE(form.rect().contains(preview->geometry()));
        // The controls take up the design height of 80, so the preview starts below them and the
        // window has to grow around it.
        EXPECT_GE(preview->y(), 80);
        const QImage shown = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), c.drawn.size());
        int cut = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                // Equal red, green and blue mean board. A kept pixel of the soft edge has at least
                // half its own colour, so blending cannot turn it grey.
                const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                const QRgb drawn = c.drawn.pixel(x, y);
                // ASSERT ends the test at the first wrong pixel instead of printing a failure for
                // each one.
                ASSERT_EQ(grey, c.cut(drawn)) << x << "," << y;
                // Soft-edge pixels are blended, so an exact colour is asked of opaque ones alone.
                if (qAlpha(drawn) == 255 && !grey) {
                    ASSERT_EQ(p, drawn) << x << "," << y;
                }
                cut += grey;
            }
        // Makes sure the case really had something to cut. keyed.bmp has 1000 pixels and keeps
        // 264, so 736 are counted.
        EXPECT_GT(cut, 100);
    }

    // Too large to show whole: scaled down to fit.
    QImage wide(1000, 200, QImage::Format_RGB32);
    wide.fill(key);
    ASSERT_TRUE(wide.save(dir.filePath("wide.bmp")));
    fake.dialog("pictureDialog").answers = {Answer::file(dir.filePath("wide.bmp"))};
    form.pickPicture();
    // Both sides shrink by the same factor, 0.4: 1000 becomes 400 and 200 becomes 80.
    EXPECT_EQ(preview->size(), QSize(400, 80));
    EXPECT_TRUE(form.rect().contains(preview->geometry()));

    fake.dialog("pictureDialog").answers = {Answer::file(dir.filePath("missing.png"))};
    form.pickPicture();
    // The name is taken from the path even when the file cannot be drawn; the preview hides and
    // the window shrinks back.
    EXPECT_EQ(text(3), "missing.png");
    EXPECT_TRUE(preview->isHidden());
    EXPECT_EQ(form.size(), QSize(201, 80));
}
