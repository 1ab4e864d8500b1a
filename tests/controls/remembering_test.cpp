// Remembering on the player window, on the fakes: nothing happens until the
// user asks; once asked, what was kept comes back at the next start, and a
// file or skin that cannot be used leaves the start as it always is.
#include "colors.h"
#include "fakebindings.h"
#include "fonts.h"
#include "form1.h"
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

const QSize kSkinSize(60, 40);

struct RememberingTest : ::testing::Test {
    QTemporaryDir dir;
    QString conf = dir.filePath("config/kovra/kovra.conf");
    QString skin = dir.filePath("red.kvs");
    FakeBindings fake;
    std::unique_ptr<Form1> form;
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
        QPainter(&picture).fillRect(5, 5, 50, 30, Qt::black);
        ASSERT_TRUE(picture.save(dir.filePath("data/kovra/skins/red.bmp"), "BMP"));
        QFile file(skin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("&H00000FF&\r\n&H0FFFFFF&\r\nred.bmp\r\n");
    }

    // Kovra's start: the window, then what was remembered.
    void start() {
        remembering.reset();
        form = std::make_unique<Form1>(fake);
        settings = std::make_unique<RememberedSettings>(conf);
        remembering = std::make_unique<Remembering>(*form, *settings);
        form->show();
        remembering->applyAtStart();
    }
    void remember(const QString &skinFile, int volume, bool loop) {
        RememberedSettings kept(conf);
        kept.setSkinFile(skinFile);
        kept.setVolume(volume);
        kept.setLoop(loop);
        kept.setRemembering(true);
    }
    QStringList &calls() { return fake.player("mp3p").calls; }
    QString loopCaption() { return form->findChild<QLabel *>("Label8")->text(); }
    quint32 openColour() {
        const QColor c = form->findChild<QLabel *>("Label1")->palette().color(QPalette::WindowText);
        return Colors::colorFromRgb(c.rgb());
    }
    void expectAsEveryStart() {
        EXPECT_EQ(calls(), QStringList{"setVolume(-500)"});
        EXPECT_EQ(form->size(), Form1::builtInPicture().size());
        EXPECT_EQ(loopCaption(), "No Loop");
        EXPECT_NE(openColour(), 0x0000FFu);
        EXPECT_TRUE(fake.messages().messages().isEmpty());
    }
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
    form->Label8_Click();
    EXPECT_TRUE(form->loadSkinFile(skin));
    form->move(40, 30);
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
    damaged.close();
    start();
    expectAsEveryStart();

    const QString pictureGone = dir.filePath("gone.kvs");
    QFile gone(pictureGone);
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    gone.write("&H00000FF&\r\n&H0FFFFFF&\r\nnot-there.bmp\r\n");
    gone.close();
    for (const QString &skinFile : {dir.filePath("no-such.kvs"), pictureGone}) {
        fake = {};
        remember(skinFile, -5, false);
        start();
        expectAsEveryStart();
    }
}

TEST_F(RememberingTest, TurnedOnFromTheMenuItKeepsTheMomentAndOffForgets) {
    start();
    form->stepVolume(-2);
    form->Label8_Click();
    ASSERT_TRUE(form->loadSkinFile(skin));
    toggleFromTheMenu();
    EXPECT_TRUE(remembering->on());
    {
        const RememberedSettings kept(conf);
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

TEST(RememberingPlace, OnlyAPlaceOnAScreenCounts) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize size(238, 206);
    EXPECT_TRUE(Remembering::onAScreen(screen.topLeft(), size));
    // Half off the left edge, its middle still on the screen.
    EXPECT_TRUE(Remembering::onAScreen(screen.topLeft() - QPoint(100, 0), size));
    EXPECT_FALSE(Remembering::onAScreen(screen.topLeft() - QPoint(200, 0), size));
    EXPECT_FALSE(Remembering::onAScreen(screen.bottomRight() + QPoint(1, 1), size));
    EXPECT_FALSE(Remembering::onAScreen({-30000, -30000}, size));
}
