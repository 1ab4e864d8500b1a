// The tag features as the player window wires them: the tag timer feeding
// the caption, "ID3 Tags" filling the hidden fields and showing the tag
// window, and the tag window reading the current file from the player.
#include "form1.h"
#include "form2.h"
#include "form3.h"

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
class Form1TagsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString text(const char *name) {
        auto *field = form.findChild<QLineEdit *>(QLatin1String(name));
        EXPECT_NE(field, nullptr) << name;
        return field ? field->text() : QString();
    }
    void click(const char *name) {
        QWidget *w = form.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    }
    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TagFiles::write(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    FakeBindings fake;
    Form1 form{fake};
};
} // namespace

TEST_F(Form1TagsTest, APlayingMp3NamesItsTagInTheCaption) {
    auto *timer3 = form.findChild<QTimer *>("Timer3");
    ASSERT_NE(timer3, nullptr);
    EXPECT_EQ(timer3->interval(), 650);
    EXPECT_TRUE(timer3->isActive());

    form.CommonDialog1().setFileName(
        file("song.mp3", TagFiles::audio(4000) + TagFiles::tag(" Title ", "Artist", "Al", "1999")));
    fake.player("mp3p").playState = PlayState::Playing;
    form.Timer3_Timer();
    form.Timer2_Timer();
    EXPECT_EQ(form.windowTitle(), "Kovra - Artist - Title - 1999");

    // The running timers alone get there too.
    form.CommonDialog1().setFileName(
        file("other.mp3", TagFiles::tag("Second", "Band", "Al", "2001")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.windowTitle() == "Kovra - Band - Second - 2001"; }, 5000));
    std::printf("caption followed the new file after %lld ms\n",
                static_cast<long long>(clock.elapsed()));
}

TEST_F(Form1TagsTest, TheTagWindowAndTheEditorFirstShowBesideThePlayer) {
    // The player is 238 x 206, the tag window and the editor 233 x 137 each,
    // on the offscreen platform's screen of at least 800 x 600.
    const QRect screen = form.screen()->availableGeometry();
    ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
    ASSERT_GE(screen.width(), 800);
    ASSERT_GE(screen.height(), 600);
    form.move(100, 50);
    form.show();
    form.CommonDialog1().setFileName(file("song.mp3", TagFiles::tag("Title")));
    click("Label15");
    click("Label19");
    ASSERT_TRUE(form.form2(false) && form.form2(false)->isVisible());
    EXPECT_EQ(form.form2(false)->pos(), QPoint(338, 50)) << "right of it, at its top";
    EXPECT_EQ(form.form3(false)->pos(), QPoint(338, 187)) << "right of it, under the tag window";

    // Moved by the user, a shown window stays where it is put.
    form.form3(false)->move(10, 400);
    click("Label19");
    EXPECT_EQ(form.form3(false)->pos(), QPoint(10, 400));

    // Made anew after "X", beside the player again: on its left where the
    // right has no room.
    form.form2(false)->close();
    form.form3(false)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form.form2(false), nullptr);
    const int left = screen.width() - 300;
    form.move(left, 300);
    click("Label15");
    click("Label19");
    EXPECT_EQ(form.form2(false)->pos(), QPoint(left - 233, 300));
    EXPECT_EQ(form.form3(false)->pos(), QPoint(left - 233, 437));
}

TEST_F(Form1TagsTest, Id3TagsFillsTheFieldsAndShowsTheTagWindow) {
    EXPECT_EQ(text("txtTitle"), "Text4");
    click("Label15"); // no file yet
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().at(0).title, "Hrm...?");
    EXPECT_EQ(form.form2(false), nullptr);

    const QString wav = file("clip.wav", TagFiles::audio(300) + TagFiles::tag("  Wave", "Art"));
    form.CommonDialog1().setFileName(wav);
    click("Label15");
    EXPECT_EQ(text("txtTitle"), "  Wave");
    EXPECT_EQ(text("txtArtist"), "Art");
    EXPECT_EQ(text("txtGenreCode"), "17");
    QPointer<Form2> tagWindow = form.form2(false);
    ASSERT_TRUE(tagWindow);
    EXPECT_TRUE(tagWindow->isVisible());
    form.Timer3_Timer();
    EXPECT_EQ(text("txtTitle"), "");

    // The tag window loads the player's current file, whatever it is now.
    const QString mp3 = file("song.mp3", TagFiles::tag("Loaded"));
    form.CommonDialog1().setFileName(mp3);
    QTest::mouseClick(tagWindow->findChild<QWidget *>("Label7"), Qt::LeftButton);
    EXPECT_EQ(tagWindow->findChild<QLineEdit *>("sTitle")->text(), "Loaded");

    // "X" discards it; the next use makes a fresh one.
    QTest::mouseClick(tagWindow->findChild<QWidget *>("Label11"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tagWindow.isNull());
    EXPECT_EQ(form.form2(false), nullptr);
    Form2 *fresh = form.form2();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(fresh->findChild<QLineEdit *>("sTitle")->text(), "");
}

TEST_F(Form1TagsTest, SaveChangesTheTitleAndKeepsTheGenre) {
    const QString mp3 =
        file("song.mp3", TagFiles::audio(1000) + TagFiles::tag("Old", "A", "B", "2000", "C", 33));
    form.CommonDialog1().setFileName(mp3);
    click("Label15");
    Form2 *tagWindow = form.form2(false);
    ASSERT_NE(tagWindow, nullptr);
    QTest::mouseClick(tagWindow->findChild<QWidget *>("Label7"), Qt::LeftButton);
    tagWindow->findChild<QLineEdit *>("sTitle")->setText("New");
    QTest::mouseClick(tagWindow->findChild<QWidget *>("LabelSave"), Qt::LeftButton);
    const QByteArray tag = TagFiles::read(mp3).right(128);
    EXPECT_EQ(tag, TagFiles::tag("New", "A", "B", "2000", "C", 33));
    form.Timer3_Timer();
    EXPECT_EQ(text("txtTitle"), "New");
}

// The path through the player: the tag window stays open while the
// player opens another file, and its "Save" must not land there.
TEST_F(Form1TagsTest, SaveAfterThePlayerMovedOnWritesNothing) {
    const QString mp3 = file("song.mp3", TagFiles::audio(1000) + TagFiles::tag("Old"));
    const QString wav = file("clip.wav", TagFiles::audio(800));
    const QByteArray mp3Before = TagFiles::read(mp3);
    const QByteArray wavBefore = TagFiles::read(wav);
    for (const bool load : {false, true}) {
        form.openFile(mp3);
        click("Label15");
        Form2 *tagWindow = form.form2(false);
        ASSERT_NE(tagWindow, nullptr);
        if (load)
            QTest::mouseClick(tagWindow->findChild<QWidget *>("Label7"), Qt::LeftButton);
        form.openFile(wav);
        tagWindow->findChild<QLineEdit *>("sTitle")->setText("New");
        fake.messages().messages().clear();
        QTest::mouseClick(tagWindow->findChild<QWidget *>("LabelSave"), Qt::LeftButton);
        EXPECT_EQ(TagFiles::read(wav), wavBefore) << "load " << load;
        EXPECT_EQ(TagFiles::read(mp3), mp3Before) << "load " << load;
        ASSERT_EQ(fake.messages().messages().size(), 1) << "load " << load;
        const QString said = fake.messages().messages().at(0).prompt;
        EXPECT_TRUE(said.contains(mp3) && said.contains(wav)) << said.toStdString();
    }
}
