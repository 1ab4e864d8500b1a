// Seeking and stepping through a playlist from the player window, on the
// fake player: presses and drags on the knob's track, the keys, and Next and
// Previous at the ends of a playlist.
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "playerwindow.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// On the built-in face: Line1 runs from x 104 to 216, the knob is 18 px
// high from y 128.
constexpr int kTrackY = 135;

// The window works on the fake bindings by reference, so fake is declared first and outlives form.
// Tests set the fake player's state directly through player and read what the window asked of it
// from player->calls.
struct WindowSeek : ::testing::Test {
    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
    FakeMediaPlayer::State *player = nullptr;

    // The length is entered before the file is opened, and the recorded calls are cleared last, so
    // a test sees only the calls it causes itself.
    void SetUp() override {
        Fonts::install();
        form = std::make_unique<PlayerWindow>(fake);
        form->show();
        player = &fake.player("mediaPlayer");
        player->durations["/m/song.wav"] = 200;
        form->openFile("/m/song.wav");
        player->calls.clear();
    }
    QScrollBar *volumeBar() {
        return findByAccessibleName<QScrollBar>(form.get(), QAccessible::Slider, "Volume");
    }
    // The picture the controls lie on.
    QWidget *face() { return volumeBar()->parentWidget(); }
    // The knob is a push button that presents itself as a slider, as the volume bar does; the
    // accessible name tells the two apart.
    QPushButton *knob() {
        return findByAccessibleName<QPushButton>(form.get(), QAccessible::Slider, "Position");
    }
    QStringList seeks() const { return player->calls.filter("setPosition"); }
    // Presses go to the picture even where the knob lies, so all coordinates in these tests are
    // the picture's own.
    void pressAt(int x, int y = kTrackY) { QTest::mousePress(face(), Qt::LeftButton, {}, {x, y}); }
    void releaseAt(int x, int y = kTrackY) {
        QTest::mouseRelease(face(), Qt::LeftButton, {}, {x, y});
    }
};

} // namespace

// The position is the distance from the track's left end over its 112 px, times the length: x 132
// gives (132 - 104) / 112 = 0.25, and 0.25 * 200 s = 50. Both ends of the track count as part of
// it.
TEST_F(WindowSeek, APressOnTheTrackSeeksToThatFraction) {
    QSignalSpy seeked(form.get(), &PlayerWindow::seeked);
    struct Case {
        QPoint at;
        QStringList seeks;
    } cases[] = {
        {{104, kTrackY}, {"setPosition(0)"}},
        {{216, kTrackY}, {"setPosition(200)"}},
        {{160, kTrackY}, {"setPosition(100)"}},
        {{132, 128}, {"setPosition(50)"}}, // the knob's top row
        {{132, 145}, {"setPosition(50)"}}, // its bottom row
        {{97, kTrackY}, {}},               // left of the track and of the knob
        {{217, kTrackY}, {}},              // right of X2
        {{160, 127}, {}},                  // above the knob's height
        {{160, 146}, {}},                  // below it
    };
    // One signal is due for each setPosition call and none for a press that misses.
    int expectedSignals = 0;
    for (const Case &c : cases) {
        player->calls.clear();
        pressAt(c.at.x(), c.at.y());
        releaseAt(c.at.x(), c.at.y());
        EXPECT_EQ(seeks(), c.seeks) << c.at.x() << "," << c.at.y();
        expectedSignals += int(c.seeks.size());
    }
    EXPECT_EQ(seeked.count(), expectedSignals);
}

TEST_F(WindowSeek, NothingSeeksWithoutALengthOrWhenTheFileCannotSeek) {
    QSignalSpy seeked(form.get(), &PlayerWindow::seeked);
    // With a length of 0 there is no fraction to turn into seconds, so the press and seekTo are
    // both refused.
    player->duration = 0;
    pressAt(160);
    releaseAt(160);
    EXPECT_FALSE(form->seekTo(10));
    player->duration = 200;
    player->seekable = false;
    pressAt(160);
    releaseAt(160);
    // This press lands on the knob, so dragging it and letting go must not get round the refusal
    // either.
    pressAt(knob()->x() + 2);
    QTest::mouseMove(face(), {180, kTrackY});
    releaseAt(180);
    EXPECT_FALSE(form->seekTo(10));
    EXPECT_TRUE(seeks().isEmpty()) << player->calls.join(',').toStdString();
    EXPECT_EQ(seeked.count(), 0);
}

TEST_F(WindowSeek, AHeldKnobFollowsTheMouseAndSeeksWhenLetGo) {
    player->position = 20;
    form->onPositionTick();
    ASSERT_EQ(knob()->x(), 110) << "20 s of 200 on a 112 px track: 11.2 px past 99";
    // The knob is taken 3 px from its left edge. After the move to 160 it stands at 155, so it
    // centres itself on the mouse (5 px to each side) and does not keep the 3 px.
    pressAt(knob()->x() + 3);
    EXPECT_TRUE(seeks().isEmpty()) << "taking the knob does not seek";
    QTest::mouseMove(face(), {160, kTrackY});
    EXPECT_EQ(knob()->x(), 155);
    // The tick leaves a held knob where the mouse has it.
    player->position = 21;
    form->onPositionTick();
    EXPECT_EQ(knob()->x(), 155);
    QTest::mouseMove(face(), {400, kTrackY + 30}); // off the track: the knob stops at its end
    EXPECT_EQ(knob()->x(), 211);
    // The place of release decides, not the last move at 400: (188 - 104) / 112 = 0.75 of 200 s is
    // 150. The next tick then puts the knob at 99 + 84 = 183.
    releaseAt(188);
    EXPECT_EQ(seeks(), QStringList{"setPosition(150)"});
    EXPECT_EQ(player->position, 150);
    form->onPositionTick();
    EXPECT_EQ(knob()->x(), 183) << "let go, the knob follows playback again";
}

// Shift with an arrow steps 5 s and stops at the ends of the file: 3 - 5 becomes 0, and 198 + 5
// becomes 200.
TEST_F(WindowSeek, KeysSeekFromTheVolumeBarAsFromTheWindow) {
    QScrollBar *bar = volumeBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        double from;
        QString seek;
    } cases[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 20, "setPosition(25)"},
        {Qt::Key_Left, Qt::ShiftModifier, 20, "setPosition(15)"},
        {Qt::Key_Left, Qt::ShiftModifier, 3, "setPosition(0)"},
        {Qt::Key_Right, Qt::ShiftModifier, 198, "setPosition(200)"},
        {Qt::Key_Home, Qt::NoModifier, 120, "setPosition(0)"},
    };
    // A scroll bar normally uses the arrows and Home to change its own value. Sending the same
    // keys to it shows that they reach the window's seeking instead.
    for (QWidget *target : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(bar)}) {
        for (const Case &c : cases) {
            player->calls.clear();
            // Set anew for each case, as the seek before has moved the position.
            player->position = c.from;
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
            QCoreApplication::sendEvent(target, &press);
            EXPECT_EQ(seeks(), QStringList{c.seek}) << spokenName(target).toStdString();
        }
    }
    EXPECT_EQ(bar->value(), -5) << "the bar took none of them for its own";
}

TEST_F(WindowSeek, NextAndPreviousStopAtTheEndsAndSkipWhatCannotPlay) {
    // Entry 1 cannot play, so a step from 0 goes to 2 and a step back from 2 goes to 0.
    player->entries = {true, false, true, true};
    struct Case {
        int from;
        bool next;
        PlayState state;
        int to;
        QStringList calls;
    } cases[] = {
        {0, true, PlayState::Playing, 2, {"next(2)", "play()"}},
        {0, true, PlayState::Paused, 2, {"next(2)"}},
        {2, true, PlayState::Stopped, 3, {"next(3)"}},
        {3, true, PlayState::Playing, 3, {"next()"}},
        {3, false, PlayState::Playing, 2, {"previous(2)", "play()"}},
        {2, false, PlayState::Playing, 0, {"previous(0)", "play()"}},
        {0, false, PlayState::Playing, 0, {"previous()"}},
    };
    // Only a step made while playing is followed by play(); paused or stopped, the new entry is
    // just selected. With nothing further to go to, the call carries no number and the entry
    // stays.
    for (const Case &c : cases) {
        player->entry = c.from;
        player->playState = c.state;
        player->calls.clear();
        if (c.next)
            form->nextEntry();
        else
            form->previousEntry();
        EXPECT_EQ(player->entry, c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(player->calls, c.calls) << c.from << (c.next ? " next" : " previous");
    }
    // The last case stepped back from entry 0 while playing.
    const bool playing = player->playState == PlayState::Playing;
    EXPECT_TRUE(playing) << "a step that found nothing leaves playback alone";
}
