// The player window's keys, on a bare window: each key reaches its command
// of the player's MediaControl.
#include "fakemediacontrol.h"
#include "playerkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The fake control writes down each command as text, such as "volume -1", and the tests compare
// that list. `keys` comes last because it refers to the two members above it, and so it is also
// destroyed before them.
struct KeysFixture : ::testing::Test {
    FakeMediaControl control;
    QWidget window;
    PlayerKeys keys{&window, control};

    // Returns whether the key was taken. A key event starts out accepted and QWidget's own handler
    // ignores it, so false means that the press passed PlayerKeys by and is free for others.
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }
};

} // namespace

TEST_F(KeysFixture, EachKeyRunsItsCommand) {
    struct Case {
        int key;
        PlayState playState;
        const char *command;
    } cases[] = {
        {Qt::Key_Space, PlayState::Playing, "pause"},
        {Qt::Key_Space, PlayState::Paused, "play"}, // play goes on
        {Qt::Key_Space, PlayState::Stopped, "play"},
        {Qt::Key_Space, PlayState::NoFile, "play"},
        {Qt::Key_S, PlayState::Playing, "stop"},
        {Qt::Key_O, PlayState::NoFile, "open"},
        {Qt::Key_L, PlayState::Playing, "loop"},
        {Qt::Key_Left, PlayState::Playing, "volume -1"},
        {Qt::Key_Right, PlayState::Playing, "volume 1"},
    };
    for (const Case &c : cases) {
        // The list grows with each press, so it is emptied to see this key's command alone.
        control.calls.clear();
        control.state = c.playState;
        EXPECT_TRUE(press(c.key)) << c.key;
        // A list of exactly one entry: Space must not both pause and play in one press.
        EXPECT_EQ(control.calls, QStringList{c.command}) << c.key << " in state " << qint32(c.playState);
    }
}

TEST_F(KeysFixture, ShortcutsWithModifiersAndRepeatsAreLeftAlone) {
    EXPECT_FALSE(press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_O, Qt::AltModifier));
    EXPECT_FALSE(press(Qt::Key_L, Qt::MetaModifier));
    EXPECT_FALSE(press(Qt::Key_Left, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_X));
    // A held Space would otherwise switch between pause and play for as long as it is down.
    EXPECT_FALSE(press(Qt::Key_Space, Qt::NoModifier, true));
    EXPECT_TRUE(control.calls.isEmpty()) << control.calls.join(',').toStdString();
    // Shift is the one modifier let through for a letter key; Control, Alt and Meta above leave
    // the press alone.
    press(Qt::Key_S, Qt::ShiftModifier); // a capital S is still S
    EXPECT_EQ(control.calls, QStringList{"stop"});
}

TEST_F(KeysFixture, HeldArrowsKeepSteppingTheVolume) {
    press(Qt::Key_Left);
    // Unlike Space, the arrows act on auto-repeat too: one press and two repeats give three steps.
    press(Qt::Key_Left, Qt::NoModifier, true);
    press(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(control.calls, (QStringList{"volume -1", "volume -1", "volume 1"}));
}

TEST_F(KeysFixture, ShiftArrowsSeekFiveSecondsHomeToTheStartNAndPStep) {
    // Seeks are counted from here: 12.5 + 5 = 17.5 and 12.5 - 5 = 7.5. The fake only records a
    // seek and doesn't move, so the held arrow gives 7.5 once more.
    control.pos = 12.5;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        const char *command;
    } cases[] = {
        {Qt::Key_Right, Qt::ShiftModifier, false, "seek 17.5"},
        {Qt::Key_Left, Qt::ShiftModifier, false, "seek 7.5"},
        {Qt::Key_Left, Qt::ShiftModifier, true, "seek 7.5"}, // held, it keeps seeking
        {Qt::Key_Home, Qt::NoModifier, false, "seek 0"},
        {Qt::Key_N, Qt::NoModifier, false, "next"},
        {Qt::Key_P, Qt::NoModifier, false, "previous"},
    };
    for (const Case &c : cases) {
        control.calls.clear();
        EXPECT_TRUE(press(c.key, c.modifiers, c.repeat)) << c.command;
        EXPECT_EQ(control.calls, QStringList{c.command});
    }
    control.calls.clear();
    // A held N steps one entry, not through the whole playlist.
    EXPECT_FALSE(press(Qt::Key_N, Qt::NoModifier, true));
    // The seek needs Shift alone; with Control added the press is left to others.
    EXPECT_FALSE(press(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier));
    // Without a position there is nothing to count five seconds from.
    control.pos.reset();
    press(Qt::Key_Right, Qt::ShiftModifier);
    // The missing position is an empty optional and isn't taken as 0, which would have given "seek
    // 5".
    EXPECT_TRUE(control.calls.isEmpty()) << control.calls.join(',').toStdString();
}
