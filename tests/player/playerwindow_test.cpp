/*
 * Builds the player window on fakes and checks it from outside: its size and outline, the places,
 * fonts and captions of its labels, and the calls that clicks and keys send to the media player. A
 * test finds a control by its role and accessible name, acts on it, then compares the fake's call
 * log or reads the window. Building the window already logs a call, so a test about later calls
 * clears the log first. Two parameterised fixtures run one body over a table of commands and over
 * the two labels that close everything.
 */
#include "clicklabel.h"
#include "findcontrol.h"
#include "playerwindow.h"

#include "draglabel.h"
#include "fakebindings.h"
#include "fonts.h"
#include "regionfrompicture.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace kovra;

namespace {

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Fonts::install(); }
    // Built on first use, so a test can queue dialog answers and failures before the window
    // exists.
    PlayerWindow &form() {
        if (!m_form)
            m_form = std::make_unique<PlayerWindow>(fake);
        return *m_form;
    }
    QStringList &calls() { return fake.player("mediaPlayer").calls; }
    template <class T = QWidget> T *control(QAccessible::Role role, const char *name) {
        T *w = findByAccessibleName<T>(&form(), role, QString::fromUtf8(name));
        // A function with a result cannot leave through ASSERT, so a control that is not found is
        // reported and the null still goes back to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The picture the controls lie on: what a screen reader finds round the volume.
    QWidget *face() { return control(QAccessible::Slider, "Volume")->parentWidget(); }
    void click(const char *label) {
        QLabel *l = findByAccessibleName<ClickLabel>(&form(), QAccessible::Button,
                                                     QString::fromUtf8(label));
        // A failure leaves only this helper; the test goes on and its own checks then report what
        // did not happen. The point (3, 3) lies inside even the smallest label, 17 by 9.
        ASSERT_NE(l, nullptr) << label;
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
    }

    FakeBindings fake;
    std::unique_ptr<PlayerWindow> m_form;
};

TEST_F(PlayerWindowTest, StartsAtThePicturesSizeAndShapeWithTheVolumeSent) {
    PlayerWindow &f = form();
    const QImage picture = PlayerWindow::builtInPicture();
    EXPECT_EQ(f.size(), picture.size());
    EXPECT_EQ(face()->geometry(), QRect(QPoint(0, 0), picture.size()));
    // The outline is compared with one worked out afresh from the same picture by the same
    // function. The single pixels below are stated by hand, so an error in that function would
    // show as well.
    EXPECT_EQ(f.mask(), RegionFromPicture(picture));
    // Pixels of the drawing itself (scripts/make-builtin-skin.py): the
    // corners and the key round the speaker pod, the title tab and the
    // plate are cut away; the pod, the tab, the plate and their outlines
    // are the window.
    struct Pixel {
        QPoint at;
        bool inside;
    } pixels[] = {
        {{0, 0}, false},   {{237, 0}, false},  {{0, 205}, false},  {{237, 205}, false},
        {{62, 1}, false},  {{5, 100}, false},  {{120, 5}, false},  {{237, 51}, false},
        {{62, 2}, true},   {{62, 40}, true},   {{6, 100}, true},   {{150, 120}, true},
        {{200, 52}, true}, {{237, 100}, true}, {{120, 205}, true},
    };
    for (const Pixel &p : pixels)
        EXPECT_EQ(f.mask().contains(p.at), p.inside) << p.at.x() << "," << p.at.y();
    // Building the window sends the starting volume and nothing more: -5 * 100 = -500.
    EXPECT_EQ(calls(), QStringList{"setVolume(-500)"});
    EXPECT_NE(findByAccessibleName<ClickLabel>(&form(), QAccessible::Button, "No Loop"), nullptr);
    // The blank at the end belongs to the first caption; no status tick has run yet to replace it.
    EXPECT_EQ(f.windowTitle(), "Kovra ");
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(fake.dialog("openDialog").shows.size(), 0);
    EXPECT_EQ(f.openDialog().DialogTitle(), "Open Music File...");
    EXPECT_EQ(f.currentFile(), "");

    QScrollBar *volume = control<QScrollBar>(QAccessible::Slider, "Volume");
    EXPECT_EQ(volume->orientation(), Qt::Horizontal);
    EXPECT_EQ(volume->minimum(), -50);
    EXPECT_EQ(volume->maximum(), -1);
    EXPECT_EQ(volume->value(), -5);
    EXPECT_EQ(volume->singleStep(), 1);

    const std::tuple<const char *, QTimer *, int> timers[] = {{"position", f.positionTimer(), 35},
                                                              {"status", f.statusTimer(), 200},
                                                              {"tag", f.tagTimer(), 650}};
    for (const auto &[name, t, ms] : timers) {
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->interval(), ms) << name;
        EXPECT_TRUE(t->isActive()) << name;
    }
}

TEST_F(PlayerWindowTest, HiddenMembersHoldTheirFirstTexts) {
    const SongTag &tag = form().songTag();
    const std::pair<QString, const char *> fields[] = {
        {tag.title, "Text4"}, {tag.artist, "Text3"},  {tag.album, "Text1"},
        {tag.year, "Text2"},  {tag.comment, "Text1"}, {tag.genreCode, "Text1"}};
    for (const auto &[value, text] : fields)
        EXPECT_EQ(value, text);
    QWidget *counterBuffer = form().skinPart(SkinPart::CounterBuffer);
    ASSERT_NE(counterBuffer, nullptr);
    EXPECT_TRUE(counterBuffer->isHidden());
    // The search by accessible name finds hidden labels too, which is what lets the test ask
    // whether this one is hidden.
    QLabel *fileSize = findByAccessibleName<QLabel>(&form(), QAccessible::StaticText, "File Size");
    ASSERT_NE(fileSize, nullptr);
    EXPECT_TRUE(fileSize->isHidden());
}

struct Place {
    QAccessible::Role role;
    const char *caption; // its accessible name too
    QRect rect;
    Qt::Alignment align;
};

// Every label at its place with its caption; each caption fits its place
// in the font the window asks for.
TEST_F(PlayerWindowTest, LabelsSitAtTheirPlacesAndTheirCaptionsFit) {
    const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    const QAccessible::Role Text = QAccessible::StaticText, Button = QAccessible::Button;
    const Place places[] = {
        {Text, "", {136, 72, 49, 17}, L}, // the drag handle
        {Text, "Kovra", {136, 73, 49, 17}, L},
        {Button, "_", {184, 72, 17, 17}, C},
        {Button, "?", {200, 73, 17, 17}, C},
        {Button, "X", {216, 73, 17, 17}, C},
        {Button, "2.2b", {214, 88, 17, 9}, R},
        {Button, "Open", {24, 88, 25, 17}, L},
        {Button, "Play", {24, 104, 25, 17}, L},
        {Button, "Stop", {24, 120, 25, 17}, L},
        {Button, "Pause", {24, 136, 25, 17}, L},
        {Button, "Resume", {24, 152, 35, 17}, L},
        {Button, "No Loop", {24, 168, 43, 17}, L},
        {Button, "ID3 Tags", {24, 184, 49, 17}, L},
        {Text, "V O L U M E", {104, 112, 113, 17}, C},
        {Text, "P L A Y T I M E", {104, 136, 113, 17}, C},
        {Text, "0 / 0", {104, 151, 113, 17}, C},
        {Button, "Skin", {176, 168, 49, 17}, R},
        {Button, "Playlist Editor", {96, 176, 73, 17}, R},
        {QAccessible::Notification, "Status", {176, 184, 49, 17}, R},
    };
    // The this-> is needed: the new variable already hides the function of the same name inside
    // its own initialiser.
    QWidget *face = this->face();
    for (const Place &p : places) {
        SCOPED_TRACE(p.caption);
        // Found by its caption, as a screen reader names it; the drag
        // handle, which has none, by what it is.
        QLabel *label = *p.caption ? control<QLabel>(p.role, p.caption)
                                   : qobject_cast<QLabel *>(form().skinPart(SkinPart::DragLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), face);
        EXPECT_EQ(label->geometry(), p.rect);
        EXPECT_EQ(label->text(), p.caption);
        // Only the horizontal part is compared. The mask leaves out the vertical flags, which the
        // table does not state.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, p.align);
        EXPECT_FALSE(label->autoFillBackground());
        const QFontMetrics metrics(label->font());
        // right() is the last column drawn, so it has to be below the width: in a place 25 wide it
        // may be 24 at most. Only the ascent is held to the height, so descenders may reach lower.
        EXPECT_LT(metrics.tightBoundingRect(label->text()).right(), p.rect.width());
        EXPECT_LE(metrics.ascent(), p.rect.height());
    }
    // family() gives the name that was asked for, not the font that was found for it, so this
    // check does not depend on which fonts the machine has.
    EXPECT_EQ(control(Button, "2.2b")->font().family(), "Impact");
    EXPECT_DOUBLE_EQ(control(Button, "2.2b")->font().pointSizeF(), 5.25);
    EXPECT_EQ(control(Button, "Open")->font().family(), "Times New Roman");
    EXPECT_DOUBLE_EQ(control(Button, "Open")->font().pointSizeF(), 8.25);
    EXPECT_TRUE(control(Text, "V O L U M E")->font().bold());
    EXPECT_DOUBLE_EQ(control(Text, "0 / 0")->font().pointSizeF(), 12);
    EXPECT_TRUE(control(Text, "0 / 0")->font().bold());

    // The drag handle lies over the title.
    QWidget *drag = form().skinPart(SkinPart::DragLabel);
    // The handle and the title overlap at this point, and childAt() gives the topmost of them.
    // Were it the title, presses there would not reach the handle.
    EXPECT_EQ(face->childAt(150, 80), drag);
    EXPECT_NE(qobject_cast<DragLabel *>(drag), nullptr);

    QPushButton *knob = control<QPushButton>(QAccessible::Slider, "Position");
    EXPECT_EQ(knob->geometry(), QRect(98, 128, 8, 18));
    // Mouse presses go through to the face; Tab reaches it. It looks as a
    // disabled button does, showing its colour only.
    EXPECT_TRUE(knob->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(knob->focusPolicy(), Qt::TabFocus);
    // One picture is taken with the knob enabled and one with it disabled. Equal pictures prove
    // that being enabled, which Tab needs, does not change its look.
    const QImage enabledLook = knob->grab().toImage();
    knob->setEnabled(false);
    EXPECT_EQ(knob->grab().toImage(), enabledLook);
    knob->setEnabled(true);
    EXPECT_EQ(knob->text(), "");
    EXPECT_EQ(knob->palette().color(QPalette::Disabled, QPalette::Button), QColor(255, 255, 0));
    EXPECT_EQ(control(QAccessible::Slider, "Volume")->geometry(), QRect(104, 104, 113, 10));
    EXPECT_EQ(form().skinPart(SkinPart::DisplayFrame)->geometry(), QRect(96, 96, 129, 73));
}

// The labels sit on the body, over pixels light enough for dark text.
TEST_F(PlayerWindowTest, VisibleControlsLieOnTheBodyOverLightPixels) {
    const QImage picture = PlayerWindow::builtInPicture();
    const QRegion body = RegionFromPicture(picture);
    for (QWidget *w : face()->findChildren<QWidget *>()) {
        // isHidden() is true only for a widget that is itself hidden. The window is never shown in
        // this test, so isVisible() would be false for every control and the loop would check
        // nothing.
        if (w->isHidden())
            continue;
        SCOPED_TRACE(spokenName(w).toStdString());
        // The part inside the outline equals the whole rectangle only if no pixel of the control
        // falls where the window is cut away.
        EXPECT_EQ(body.intersected(w->geometry()), QRegion(w->geometry()));
        if (!qobject_cast<QLabel *>(w))
            continue;
        double light = 0;
        const QRect r = w->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                light += qGray(picture.pixel(x, y));
        // This is the mean grey of the label's place, from 0 to 255. For a label of 25 by 17 the
        // 425 pixels must add up to more than 63750.
        EXPECT_GT(light / (r.width() * r.height()), 150);
    }
}

TEST_F(PlayerWindowTest, OpenHandsTheChosenFileOverAndPlays) {
    fake.dialog("openDialog").answers = {FakeCommonDialog::Answer::file("/music/a.mp3")};
    // Built here so that its own setVolume call is logged before the log is cleared. Otherwise the
    // click would build the window and that call would be among the ones compared.
    form();
    calls().clear();
    click("Open");
    EXPECT_EQ(calls(), (QStringList{"setFileName(/music/a.mp3)", "play()"}));
    ASSERT_EQ(fake.dialog("openDialog").shows.size(), 1);
    const auto &show = fake.dialog("openDialog").shows.first();
    EXPECT_EQ(show.kind, "open");
    EXPECT_EQ(show.title, "Open Music File...");
    // The original five filters first, byte for byte, then the compressed kinds.
    EXPECT_EQ(form().openDialog().Filter(),
              "Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; "
              "*.rmi|UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u|"
              "FLAC Files|*.flac|Ogg and Opus Files|*.ogg; *.oga; *.opus|"
              "MPEG-4 Audio Files|*.m4a");
    EXPECT_EQ(form().currentFile(), "/music/a.mp3");

    // Cancelled: the same name again, and play.
    calls().clear();
    // The one queued answer is used up, so the dialog is cancelled this time. It still holds the
    // earlier name, and the command goes on with that.
    click("Open");
    EXPECT_EQ(calls(), (QStringList{"setFileName(/music/a.mp3)", "play()"}));
    EXPECT_EQ(form().currentFile(), "/music/a.mp3");
}

struct CommandCase {
    const char *name;
    const char *label;
    QStringList fail; // media player operations that fail
    // What the log must hold afterwards. A call that fails is logged as well, so in those cases
    // the list ends with it.
    QStringList calls;
};

class PlayerWindowCommands : public PlayerWindowTest,
                             public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PlayerWindowCommands, CallTheMediaPlayerInOrderAndStopAtTheFirstFailure) {
    const CommandCase &c = GetParam();
    for (const QString &op : c.fail)
        fake.player("mediaPlayer").fail.insert(op);
    form();
    calls().clear();
    click(c.label);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

// Stop is two calls, and the rewind is left out if the first one fails. Open hands the name over
// and then plays, so a refused name means no play.
INSTANTIATE_TEST_SUITE_P(
    Transport, PlayerWindowCommands,
    ::testing::Values(CommandCase{"Play", "Play", {}, {"play()"}},
                      CommandCase{"Resume", "Resume", {}, {"play()"}},
                      CommandCase{"Pause", "Pause", {}, {"pause()"}},
                      CommandCase{"Stop", "Stop", {}, {"stop()", "setPosition(0)"}},
                      CommandCase{"StopFails", "Stop", {"stop"}, {"stop()"}},
                      CommandCase{"PlayFails", "Play", {"play"}, {"play()"}},
                      // Cancelled before any choice: an empty name goes over.
                      CommandCase{"OpenCancelledFirst", "Open", {}, {"setFileName()", "play()"}},
                      CommandCase{"OpenNameRefused", "Open", {"setFileName"}, {"setFileName()"}},
                      CommandCase{"OpenPlayFails", "Open", {"play"}, {"setFileName()", "play()"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlayerWindowTest, FailingPlayAfterOpenKeepsTheNameHandedOver) {
    fake.dialog("openDialog").answers = {FakeCommonDialog::Answer::file("/m/b.wav")};
    fake.player("mediaPlayer").fail.insert("play");
    click("Open");
    // The name stays in both places, since play fails after the handover and nothing takes the
    // name back.
    EXPECT_EQ(fake.player("mediaPlayer").fileName, "/m/b.wav");
    EXPECT_EQ(form().currentFile(), "/m/b.wav");
    EXPECT_TRUE(fake.messages().messages().isEmpty());
}

TEST_F(PlayerWindowTest, LoopToggleNamesTheModeInForce) {
    // Held by pointer, because the caption is also the name that the search goes by, and each
    // click changes it.
    QLabel *loop = control<QLabel>(QAccessible::Button, "No Loop");
    calls().clear();
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(loop->text(), "Loop");
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(loop->text(), "No Loop");
    // Looping is a very high play count and not a mode of its own; a count of 1 turns it off.
    EXPECT_EQ(calls(), (QStringList{"setPlayCount(9999999)", "setPlayCount(1)"}));
    // Compared with case: any other caption does nothing.
    loop->setText("no loop");
    QTest::mouseClick(loop, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(loop->text(), "no loop");
    EXPECT_EQ(calls().size(), 2);
}

TEST_F(PlayerWindowTest, VolumeEventsSendTheValueTimesAHundred) {
    QScrollBar *volume = control<QScrollBar>(QAccessible::Slider, "Volume");
    calls().clear();
    volume->setValue(-50);
    volume->setValue(-1);
    EXPECT_EQ(calls(), (QStringList{"setVolume(-5000)", "setVolume(-100)"}));

    // Focus and keys send the value even when it has not changed.
    calls().clear();
    // Six calls are expected: one for each focus event, two for the typed letter, one for its
    // release and one for Shift. The auto-repeated release adds none. The bar stands at -1
    // throughout, so each call is -100.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(volume, &in);
    QCoreApplication::sendEvent(volume, &out);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(volume, &typed);    // key down and key press
    QCoreApplication::sendEvent(volume, &repeated); // auto-repeat: no key up
    QCoreApplication::sendEvent(volume, &released);
    QCoreApplication::sendEvent(volume, &shift); // key down only
    EXPECT_EQ(calls(), QStringList(6, "setVolume(-100)"));

    // An arrow key moves the bar: key down with the old value, then the change.
    calls().clear();
    // The bar goes from -1 to -2. The arrow carries no text, so the old value is sent once and not
    // twice as for a letter.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(volume, &left);
    EXPECT_EQ(calls(), (QStringList{"setVolume(-100)", "setVolume(-200)"}));
}

TEST_F(PlayerWindowTest, AboutBoxHasItsTitleAndTwoLines) {
    click("?");
    ASSERT_EQ(fake.messages().messages().size(), 1);
    const auto &m = fake.messages().messages().first();
    EXPECT_EQ(m.title, "About & Stuff");
    const QStringList lines = m.prompt.split("\r\n");
    // Two CR LF pairs in a row split the text into three pieces, the middle one empty. The last
    // check makes sure that no two line feeds stand together, as they would if the second had no
    // CR.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Kovra:"));
    EXPECT_TRUE(lines[0].contains("version 2.2b")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].trimmed().isEmpty());
    EXPECT_FALSE(m.prompt.contains('\n' + QString("\n")));
}

class PlayerWindowExit : public PlayerWindowTest,
                         public ::testing::WithParamInterface<const char *> {};

TEST_P(PlayerWindowExit, StopsPlaybackAndClosesEveryWindow) {
    form().show();
    // A window the player knows nothing of, so closing has to reach the whole application and not
    // just the player's own windows.
    QWidget other;
    other.show();
    calls().clear();
    click(GetParam());
    // Leaving sends stop() alone, without the rewind that the Stop label adds.
    EXPECT_EQ(calls(), QStringList{"stop()"});
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(form().positionTimer()->isActive());
}

INSTANTIATE_TEST_SUITE_P(Labels, PlayerWindowExit, ::testing::Values("X", "2.2b"));

TEST_F(PlayerWindowTest, MinimiseLabelMinimisesTheWindow) {
    form().show();
    click("_");
    EXPECT_TRUE(form().windowState() & Qt::WindowMinimized);
}

TEST_F(PlayerWindowTest, NewPictureGivesNewSizeAndOutline) {
    PlayerWindow &f = form();
    f.move(40, 30);
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // One black pixel in a white picture: it is cut away and the rest remains as the window.
    picture.setPixel(0, 0, 0xFF000000);
    f.setSkinPicture(picture);
    EXPECT_EQ(f.size(), QSize(100, 50));
    EXPECT_EQ(f.pos(), QPoint(40, 30));
    EXPECT_EQ(f.mask(), RegionFromPicture(picture));
    EXPECT_FALSE(f.mask().contains(QPoint(0, 0)));

    // A picture of one colour has no outline: the whole rectangle shows.
    picture.fill(Qt::white);
    f.setSkinPicture(picture);
    // To Qt an empty mask is no mask, so nothing is cut from the window.
    EXPECT_TRUE(f.mask().isEmpty());
}

} // namespace
