// Remembering on the player window, on the fakes: nothing happens until the
// user asks; once asked, what was kept comes back at the next start, and a
// file or skin that cannot be used leaves the start as it always is.
#include "colors.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "playerwindow.h"
#include "qtprint.h"
#include "rememberedsettings.h"
#include "remembering.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// Differs from the size of the built-in picture, so the window's size tells which skin is up.
const QSize kSkinSize(60, 40);

// Members are destroyed from the last to the first, so remembering goes before the settings and
// the window it works on, and the window before the fake bindings it was given. Keep this order
// when adding members.
struct RememberingTest : ::testing::Test {
    QTemporaryDir dir;
    QString conf = dir.filePath("config/kovra/kovra.conf");
    QString skin = dir.filePath("red.kvs");
    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
    std::unique_ptr<RememberedSettings> settings;
    std::unique_ptr<Remembering> remembering;

    void SetUp() override {
        Fonts::install();
        // Skin pictures are looked for in the user's data folder alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath("nowhere")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data/kovra/skins")));
        QImage picture(kSkinSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The painter is a temporary and ends with this statement, which leaves the picture free
        // to be saved on the next line.
        QPainter(&picture).fillRect(5, 5, 50, 30, Qt::black);
        ASSERT_TRUE(picture.save(dir.filePath("data/kovra/skins/red.bmp"), "BMP"));
        QFile file(skin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first line is the colour openColour() later finds on the Open label, and the third
        // names the picture, looked up in the data folder prepared above and not beside the skin
        // file.
        file.write("&H00000FF&\r\n&H0FFFFFF&\r\nred.bmp\r\n");
    }

    // Kovra's start: the window, then what was remembered.
    void start() {
        // Has to go first: it works on the old window and settings, which the next lines replace.
        // Tests that start twice depend on this.
        remembering.reset();
        form = std::make_unique<PlayerWindow>(fake);
        // The file is read here, so whatever a test wants remembered must be on disk before
        // start() is called.
        settings = std::make_unique<RememberedSettings>(conf);
        remembering = std::make_unique<Remembering>(*form, *settings);
        form->show();
        remembering->applyAtStart();
    }
    // Stands in for an earlier run without opening a window. The values are set while off, and the
    // last call writes them together.
    void remember(const QString &skinFile, int volume, bool loop) {
        RememberedSettings kept(conf);
        kept.setSkinFile(skinFile);
        kept.setVolume(volume);
        kept.setLoop(loop);
        kept.setRemembering(true);
    }
    QStringList &calls() { return fake.player("mediaPlayer").calls; }
    // The loop label's caption, whichever of its two it shows.
    QString loopCaption() {
        for (const char *caption : {"Loop", "No Loop"})
            if (findByAccessibleName<QLabel>(form.get(), QAccessible::Button, caption))
                return caption;
        return {};
    }
    quint32 openColour() {
        const QColor c = findByAccessibleName<QLabel>(form.get(), QAccessible::Button, "Open")
                             ->palette()
                             .color(QPalette::WindowText);
        // Converted to the number form of skin files, so the skin's first line, &H00000FF&,
        // compares as 0x0000FF.
        return Colors::colorFromRgb(c.rgb());
    }
    void expectAsEveryStart() {
        // The whole list is compared, so one extra call to the player fails the check. The player
        // gets the bar's value times 100: -500 is -5 on the bar.
        EXPECT_EQ(calls(), QStringList{"setVolume(-500)"});
        EXPECT_EQ(form->size(), PlayerWindow::builtInPicture().size());
        EXPECT_EQ(loopCaption(), "No Loop");
        EXPECT_NE(openColour(), 0x0000FFu);
        // A start that could not use what was kept must stay silent.
        EXPECT_TRUE(fake.messages().messages().isEmpty());
    }
    // The menu is fetched afresh each time and belongs to the caller, hence the delete. An entry
    // is found by its exact text; if that changes, nothing is triggered and the tests fail later,
    // at their own checks.
    void toggleFromTheMenu() {
        QMenu *menu = form->contextMenu();
        for (QAction *action : menu->actions())
            if (action->text() == "Remember Settings")
                action->trigger();
        delete menu;
    }
};

} // namespace

TEST_F(RememberingTest, OffByDefaultNothingIsReadOrWritten) {
    start();
    expectAsEveryStart();
    EXPECT_FALSE(remembering->on());
    form->stepVolume(-3);
    form->toggleLoop();
    EXPECT_TRUE(form->loadSkinFile(skin));
    form->move(40, 30);
    // Ending the object is also when a place not yet saved would be written, so the check below
    // covers that last chance to touch the disk.
    remembering.reset();
    EXPECT_FALSE(QFile::exists(QFileInfo(conf).absolutePath())) << "not even the folder";
}

TEST_F(RememberingTest, WhatWasKeptComesBackAtTheNextStart) {
    remember(skin, -20, true);
    start();
    EXPECT_EQ(form->size(), kSkinSize) << "the skin's picture";
    EXPECT_EQ(openColour(), 0x0000FFu) << "and its colours";
    EXPECT_EQ(form->volume(), -20);
    // The bar moved step by step, sending each value as a user's steps do.
    ASSERT_GE(calls().size(), 2);
    // One call comes from the usual start at -5, and 15 more from the single steps down to -20.
    EXPECT_EQ(calls().filter("setVolume").size(), 16);
    EXPECT_EQ(calls().filter("setVolume").last(), "setVolume(-2000)");
    EXPECT_TRUE(calls().contains("setPlayCount(9999999)"));
    EXPECT_EQ(loopCaption(), "Loop");
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(RememberingTest, ADamagedFileOrAGoneSkinLeavesTheUsualStart) {
    QDir().mkpath(QFileInfo(conf).absolutePath());
    QFile damaged(conf);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[General\nvolume=\"-20\x01\xff\nloop=perhaps\n");
    // Closing flushes the bytes; start() would otherwise read a file that may still be empty.
    damaged.close();
    start();
    expectAsEveryStart();

    const QString pictureGone = dir.filePath("gone.kvs");
    QFile gone(pictureGone);
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    gone.write("&H00000FF&\r\n&H0FFFFFF&\r\nnot-there.bmp\r\n");
    gone.close();
    // The first skin file does not exist. The second does, but names a picture that is missing, so
    // loading fails at a later point.
    for (const QString &skinFile : {dir.filePath("no-such.kvs"), pictureGone}) {
        // Empties the record of calls, which must hold just one after the next start. The
        // assignment is made in place, so the old window's reference to the fake stays valid.
        fake = {};
        // -5 and no loop are what a start has anyway, so any difference could come only from the
        // skin.
        remember(skinFile, -5, false);
        start();
        expectAsEveryStart();
    }
}

TEST_F(RememberingTest, TurnedOnFromTheMenuItKeepsTheMomentAndOffForgets) {
    start();
    form->stepVolume(-2);
    form->toggleLoop();
    ASSERT_TRUE(form->loadSkinFile(skin));
    toggleFromTheMenu();
    EXPECT_TRUE(remembering->on());
    {
        const RememberedSettings kept(conf);
        // The bar starts at -5 and was moved by -2 before remembering was turned on.
        EXPECT_EQ(kept.volume(), -7);
        EXPECT_EQ(kept.loop(), true);
        EXPECT_EQ(kept.skinFile(), skin);
    }
    form->stepVolume(1);
    EXPECT_EQ(RememberedSettings(conf).volume(), -6) << "kept as it changes";
    toggleFromTheMenu();
    EXPECT_FALSE(remembering->on());
    EXPECT_FALSE(QFile::exists(conf));
    fake = {};
    start();
    expectAsEveryStart();
}

TEST_F(RememberingTest, AFolderThatCannotKeepThemIsToldOnceAndLeftUnticked) {
    // A file where the configuration folder would go: no one, root neither,
    // can make a folder there.
    QFile blocker(dir.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start();
    toggleFromTheMenu();
    EXPECT_FALSE(remembering->on());
    // Held by reference, so the count further down includes messages that arrive after this point.
    const auto &messages = fake.messages().messages();
    ASSERT_EQ(messages.size(), 1);
    // The text names the folder and not the file, followed by the system's own reason.
    EXPECT_EQ(messages.at(0).prompt, "Kovra cannot keep its settings in " +
                                         dir.filePath("config/kovra") + ": Not a directory");
    EXPECT_EQ(messages.at(0).title, "Kovra");
    form->stepVolume(1);
    form->toggleLoop();
    EXPECT_EQ(messages.size(), 1) << "told again on a later change";
    QMenu *menu = form->contextMenu();
    for (QAction *action : menu->actions())
        if (action->text() == "Remember Skin and Volume") {
            EXPECT_FALSE(action->isChecked());
        }
    delete menu;
}

TEST(RememberingPlace, ComesBackOnItsScreenOnlyWhereHalfOfTheWindowIsOnAScreen) {
    using Screen = Remembering::Screen;
    using Place = RememberedSettings::WindowPlace;
    // The window covers 238 x 206 = 49,028 pixels, so 24,514 of them must be visible. At x -100,
    // 138 columns show, 28,428 pixels, and the place is used; at x -120 it is 118 columns, 24,308
    // pixels, and it is not.
    const QSize size(238, 206);
    const Screen left{"DP-1", {0, 0, 1920, 1080}};
    const Screen right{"HDMI-1", {1920, 0, 1280, 1024}};
    // The same screens at QT_SCALE_FACTOR=2: device-independent pixels halve.
    const Screen leftAt2{"DP-1", {0, 0, 960, 540}};
    const Screen rightAt2{"HDMI-1", {960, 0, 640, 512}};
    struct Case {
        const char *what;
        // Counted from the corner of the named screen: {100, 50} on a screen starting at x 1920
        // becomes (2020, 50), and follows the screen when it moves. An empty name means counted
        // from the origin of all screens.
        Place kept;
        QList<Screen> screens;
        // Empty where the kept place must not be used. In the corner case 130 x 110 = 14,300
        // pixels show, too few although the window's middle is on the screen.
        std::optional<QPoint> place;
    } cases[] = {
        {"on its screen", {"DP-1", {800, 400}}, {left, right}, QPoint(800, 400)},
        {"on the second screen", {"HDMI-1", {100, 50}}, {left, right}, QPoint(2020, 50)},
        {"the second screen now left of the first",
         {"HDMI-1", {100, 50}},
         {{"DP-1", {1280, 0, 1920, 1080}}, {"HDMI-1", {0, 0, 1280, 1024}}},
         QPoint(100, 50)},
        {"kept at 1, started at 2: mostly off", {"DP-1", {800, 400}}, {leftAt2}, {}},
        {"at 2 with its neighbour", {"DP-1", {800, 450}}, {leftAt2, rightAt2}, {}},
        {"kept near the corner at 1, at 2", {"DP-1", {1600, 800}}, {leftAt2}, {}},
        {"its screen is gone", {"HDMI-1", {100, 50}}, {left}, {}},
        {"more than half on", {"DP-1", {-100, 10}}, {left}, QPoint(-100, 10)},
        {"less than half on", {"DP-1", {-120, 10}}, {left}, {}},
        // Its middle is on the screen, but not half of it.
        {"in the corner", {"DP-1", {1920 - 130, 1080 - 110}}, {left}, {}},
        {"half on one screen, half on the next",
         {"DP-1", {1900, 100}},
         {left, right},
         QPoint(1900, 100)},
        {"between screens of different heights", {"HDMI-1", {100, 1000}}, {left, right}, {}},
        {"from the origin, kept by an earlier Kovra",
         {"", {2000, 10}},
         {left, right},
         QPoint(2000, 10)},
        {"from the origin, off every screen", {"", {-30000, -30000}}, {left, right}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Remembering::placeAtStart(c.kept, size, c.screens), c.place) << c.what;
}

TEST(RememberingPlace, IsKeptFromTheScreenHoldingTheWindowsMiddle) {
    using Place = RememberedSettings::WindowPlace;
    const QList<Remembering::Screen> screens{{"DP-1", {0, 0, 1920, 1080}},
                                             {"HDMI-1", {1920, 0, 1280, 1024}}};
    struct Case {
        // In the second case the middle lies at 1900 + 119 = 2019, on the right screen, so the
        // place is kept as 1900 - 1920 = -20 from that screen's edge.
        QRect window;
        Place kept;
    } cases[] = {
        {{800, 400, 238, 206}, {"DP-1", {800, 400}}},
        {{1900, 10, 238, 206}, {"HDMI-1", {-20, 10}}},
        {{-500, 2000, 238, 206}, {"DP-1", {-500, 2000}}}, // off all of them: the nearest
    };
    for (const Case &c : cases) {
        const Place kept = Remembering::placeOf(c.window, screens);
        EXPECT_EQ(kept.screen, c.kept.screen);
        EXPECT_EQ(kept.position, c.kept.position);
    }
    // Without a name the screen could not be found again, so its offset of 100 is not taken off:
    // the result is 5 and not -95. placeAtStart reads an empty name the same way.
    EXPECT_EQ(Remembering::placeOf({5, 6, 10, 10}, {{"", {100, 0, 800, 600}}}).position,
              QPoint(5, 6))
        << "a screen without a name: from the origin";
}

TEST_F(RememberingTest, BuiltInSkinForgetsTheSkinKept) {
    remember(skin, -5, false);
    start();
    // Makes sure that the kept skin was really in use before it is given up.
    ASSERT_EQ(form->size(), kSkinSize);
    form->restoreBuiltInSkin();
    // Restoring the built-in skin removes the kept path from the file at once, while remembering
    // stays on.
    EXPECT_EQ(RememberedSettings(conf).skinFile(), std::nullopt);
    EXPECT_EQ(RememberedSettings(conf).volume(), -5) << "the rest stays kept";
    fake = {};
    start();
    expectAsEveryStart();
}

TEST_F(RememberingTest, ThePlaceIsKeptWithItsScreen) {
    start();
    const QScreen *screen = form->screen();
    toggleFromTheMenu();
    // Moved relative to the screen's own corner, so the expected (30, 20) holds wherever that
    // screen lies.
    form->move(screen->geometry().topLeft() + QPoint(30, 20));
    remembering.reset(); // the end of a drag just before Kovra ends
    const std::optional<RememberedSettings::WindowPlace> kept =
        RememberedSettings(conf).windowPlace();
    // Stops the test here if no place was written, as the lines below read the value directly.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->screen, screen->name());
    EXPECT_EQ(kept->position, QPoint(30, 20));
}
