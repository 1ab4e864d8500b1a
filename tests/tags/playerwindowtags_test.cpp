// The tag features as the player window wires them: the tag timer feeding
// the caption, "ID3 Tags" filling the hidden fields and showing the tag
// window, and the tag window reading the current file from the player.
#include "clicklabel.h"
#include "findcontrol.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "tagwindow.h"

#include "fakebindings.h"
#include "tagfiles.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kovra;

namespace {
class PlayerWindowTagsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void click(const char *name) {
        QWidget *w =
            findByAccessibleName<ClickLabel>(&form, QAccessible::Button, QString::fromUtf8(name));
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    }
    // The tag window's "Load", "Save" and "X", and its title box, as a screen
    // reader finds them.
    static void press(QWidget *tagWindow, const char *label) {
        QWidget *w = findByAccessibleName<ClickLabel>(tagWindow, QAccessible::Button, label);
        ASSERT_NE(w, nullptr) << label;
        QTest::mouseClick(w, Qt::LeftButton);
    }
    static QLineEdit *titleBox(QWidget *tagWindow) {
        QLineEdit *box =
            findByAccessibleName<QLineEdit>(tagWindow, QAccessible::EditableText, "Title:");
        EXPECT_NE(box, nullptr);
        return box;
    }
    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TagFiles::write(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    FakeBindings fake;
    PlayerWindow form{fake};
};
} // namespace

TEST_F(PlayerWindowTagsTest, APlayingMp3NamesItsTagInTheCaption) {
    QTimer *timer3 = form.tagTimer();
    ASSERT_NE(timer3, nullptr);
    EXPECT_EQ(timer3->interval(), 650);
    EXPECT_TRUE(timer3->isActive());

    form.openDialog().setFileName(
        file("song.mp3", TagFiles::audio(4000) + TagFiles::tag(" Title ", "Artist", "Al", "1999")));
    fake.player("mediaPlayer").playState = PlayState::Playing;
    form.onTagTick();
    form.onStatusTick();
    EXPECT_EQ(form.windowTitle(), "Kovra - Artist - Title - 1999");

    // The running timers alone get there too.
    form.openDialog().setFileName(file("other.mp3", TagFiles::tag("Second", "Band", "Al", "2001")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.windowTitle() == "Kovra - Band - Second - 2001"; }, 5000));
    std::printf("caption followed the new file after %lld ms\n",
                static_cast<long long>(clock.elapsed()));
}

TEST_F(PlayerWindowTagsTest, TheTagWindowAndTheEditorFirstShowBesideThePlayer) {
    // The player is 238 x 206, the tag window and the editor 233 x 137 each,
    // on the offscreen platform's screen of at least 800 x 600.
    const QRect screen = form.screen()->availableGeometry();
    ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
    ASSERT_GE(screen.width(), 800);
    ASSERT_GE(screen.height(), 600);
    form.move(100, 50);
    form.show();
    form.openDialog().setFileName(file("song.mp3", TagFiles::tag("Title")));
    click("ID3 Tags");
    click("Playlist Editor");
    ASSERT_TRUE(form.tagWindow(false) && form.tagWindow(false)->isVisible());
    EXPECT_EQ(form.tagWindow(false)->pos(), QPoint(338, 50)) << "right of it, at its top";
    EXPECT_EQ(form.playlistEditor(false)->pos(), QPoint(338, 187))
        << "right of it, under the tag window";

    // Moved by the user, a shown window stays where it is put.
    form.playlistEditor(false)->move(10, 400);
    click("Playlist Editor");
    EXPECT_EQ(form.playlistEditor(false)->pos(), QPoint(10, 400));

    // Made anew after "X", beside the player again: on its left where the
    // right has no room.
    form.tagWindow(false)->close();
    form.playlistEditor(false)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form.tagWindow(false), nullptr);
    const int left = screen.width() - 300;
    form.move(left, 300);
    click("ID3 Tags");
    click("Playlist Editor");
    EXPECT_EQ(form.tagWindow(false)->pos(), QPoint(left - 233, 300));
    EXPECT_EQ(form.playlistEditor(false)->pos(), QPoint(left - 233, 437));
}

TEST_F(PlayerWindowTagsTest, Id3TagsFillsTheFieldsAndShowsTheTagWindow) {
    EXPECT_EQ(form.songTag().title, "Text4");
    click("ID3 Tags"); // no file yet
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().at(0).title, "Hrm...?");
    EXPECT_EQ(form.tagWindow(false), nullptr);

    const QString wav = file("clip.wav", TagFiles::audio(300) + TagFiles::tag("  Wave", "Art"));
    form.openDialog().setFileName(wav);
    click("ID3 Tags");
    EXPECT_EQ(form.songTag().title, "  Wave");
    EXPECT_EQ(form.songTag().artist, "Art");
    EXPECT_EQ(form.songTag().genreCode, "17");
    QPointer<TagWindow> tagWindow = form.tagWindow(false);
    ASSERT_TRUE(tagWindow);
    EXPECT_TRUE(tagWindow->isVisible());
    form.onTagTick();
    EXPECT_EQ(form.songTag().title, "");

    // The tag window loads the player's current file, whatever it is now.
    const QString mp3 = file("song.mp3", TagFiles::tag("Loaded"));
    form.openDialog().setFileName(mp3);
    press(tagWindow.data(), "Load");
    EXPECT_EQ(titleBox(tagWindow)->text(), "Loaded");

    // "X" discards it; the next use makes a fresh one.
    press(tagWindow.data(), "X");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tagWindow.isNull());
    EXPECT_EQ(form.tagWindow(false), nullptr);
    TagWindow *fresh = form.tagWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(titleBox(fresh)->text(), "");
}

TEST_F(PlayerWindowTagsTest, SaveChangesTheTitleAndKeepsTheGenre) {
    const QString mp3 =
        file("song.mp3", TagFiles::audio(1000) + TagFiles::tag("Old", "A", "B", "2000", "C", 33));
    form.openDialog().setFileName(mp3);
    click("ID3 Tags");
    TagWindow *tagWindow = form.tagWindow(false);
    ASSERT_NE(tagWindow, nullptr);
    press(tagWindow, "Load");
    titleBox(tagWindow)->setText("New");
    press(tagWindow, "Save");
    const QByteArray tag = TagFiles::read(mp3).right(128);
    EXPECT_EQ(tag, TagFiles::tag("New", "A", "B", "2000", "C", 33));
    form.onTagTick();
    EXPECT_EQ(form.songTag().title, "New");
}

// The path through the player: the tag window stays open while the
// player opens another file, and its "Save" must not land there.
TEST_F(PlayerWindowTagsTest, SaveAfterThePlayerMovedOnWritesNothing) {
    const QString mp3 = file("song.mp3", TagFiles::audio(1000) + TagFiles::tag("Old"));
    const QString wav = file("clip.wav", TagFiles::audio(800));
    const QByteArray mp3Before = TagFiles::read(mp3);
    const QByteArray wavBefore = TagFiles::read(wav);
    for (const bool load : {false, true}) {
        form.openFile(mp3);
        click("ID3 Tags");
        TagWindow *tagWindow = form.tagWindow(false);
        ASSERT_NE(tagWindow, nullptr);
        if (load)
            press(tagWindow, "Load");
        form.openFile(wav);
        titleBox(tagWindow)->setText("New");
        fake.messages().messages().clear();
        press(tagWindow, "Save");
        EXPECT_EQ(TagFiles::read(wav), wavBefore) << "load " << load;
        EXPECT_EQ(TagFiles::read(mp3), mp3Before) << "load " << load;
        ASSERT_EQ(fake.messages().messages().size(), 1) << "load " << load;
        const QString said = fake.messages().messages().at(0).prompt;
        EXPECT_TRUE(said.contains(mp3) && said.contains(wav)) << said.toStdString();
    }
}
