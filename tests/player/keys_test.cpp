// The player window's keys: the command registry maps each key to its
// command, and the window's table binds the keys it always had.
#include "fakebindings.h"
#include "playercommands.h"
#include "playerwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kovra;

namespace {

// The event goes straight to the window, which needs neither the focus nor to be shown. The
// accepted flag tells afterwards whether the key was taken or left to others.
bool press(QWidget *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

// The spy listens only while act runs and is gone on return, so each call reports its own
// commands, in the order they ran.
QList<PlayerCommand> ranBy(PlayerCommands &commands, const std::function<void()> &act) {
    QSignalSpy spy(&commands, &PlayerCommands::ran);
    act();
    QList<PlayerCommand> ran;
    for (const QList<QVariant> &args : spy)
        ran << args.at(0).value<PlayerCommand>();
    return ran;
}

PlayerCommands::Entry entry(PlayerCommand command, const QKeySequence &key) {
    PlayerCommands::Entry e;
    e.command = command;
    e.key = key;
    // The action does nothing, since the tests read the ran signal and not an effect.
    e.run = [] {};
    return e;
}

} // namespace

// A bare registry on a bare window: an entry with a key is all a new
// command needs.
TEST(CommandKeys, AnEntrysKeyRunsItWithTheRulesForModifiersSharingAndRepeats) {
    QWidget window;
    PlayerCommands commands;
    commands.takeKeysOf(&window);
    // Both Space entries read this flag by reference at the moment of the press, so just one of
    // them applies at a time and they can share the key.
    bool second = false;
    commands.add(entry(PlayerCommand::Stop, Qt::Key_S));
    // add() hands back the entry it keeps, so a condition set on the result counts for later
    // presses.
    commands.add(entry(PlayerCommand::Play, Qt::Key_Space)).keyApplies = [&] { return !second; };
    commands.add(entry(PlayerCommand::Pause, Qt::Key_Space)).keyApplies = [&] { return second; };
    commands.add(entry(PlayerCommand::VolumeUp, Qt::Key_Right)).keyRepeats = true;
    // An entry with Shift in its key goes before the same key without it: Shift+Right seeks, and
    // when held it does nothing instead of falling back to the volume. Shift+S has no entry of its
    // own, so it runs S.
    commands.add(entry(PlayerCommand::SeekForward, Qt::SHIFT | Qt::Key_Right));
    using C = PlayerCommand;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        bool second;
        QList<PlayerCommand> ran; // empty: the key is left to others
    } cases[] = {
        {Qt::Key_S, Qt::NoModifier, false, false, {C::Stop}},
        {Qt::Key_S, Qt::ShiftModifier, false, false, {C::Stop}}, // a capital S is still S
        {Qt::Key_S, Qt::KeypadModifier, false, false, {C::Stop}},
        {Qt::Key_S, Qt::ControlModifier, false, false, {}},
        {Qt::Key_S, Qt::AltModifier, false, false, {}},
        {Qt::Key_S, Qt::MetaModifier, false, false, {}},
        {Qt::Key_S, Qt::NoModifier, true, false, {}}, // held, it runs once
        {Qt::Key_Space, Qt::NoModifier, false, false, {C::Play}},
        {Qt::Key_Space, Qt::NoModifier, false, true, {C::Pause}},
        {Qt::Key_Right, Qt::NoModifier, true, false, {C::VolumeUp}},
        {Qt::Key_Right, Qt::ShiftModifier, false, false, {C::SeekForward}},
        {Qt::Key_Right, Qt::ShiftModifier, true, false, {}},
        {Qt::Key_X, Qt::NoModifier, false, false, {}},
    };
    for (const Case &c : cases) {
        second = c.second;
        bool accepted = false;
        EXPECT_EQ(ranBy(commands, [&] { accepted = press(&window, c.key, c.modifiers, c.repeat); }),
                  c.ran)
            << c.key << " " << int(c.modifiers);
        // The key is accepted just when a command ran, so a key that ran nothing stays free for
        // other handlers.
        EXPECT_EQ(accepted, !c.ran.isEmpty()) << c.key << " " << int(c.modifiers);
    }
}

namespace {

// The fakes come first, as the window is built on them and has to be destroyed before them; player
// refers to state inside the fakes.
struct WindowKeys : ::testing::Test {
    FakeBindings fake;
    PlayerWindow form{fake};
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");

    void SetUp() override {
        // The length is on record before the file is opened, and the log is cleared last, so a
        // test does not see the calls made by opening.
        player.durations["/m/a.mp3"] = 100;
        form.openFile("/m/a.mp3");
        player.calls.clear();
    }
    QList<PlayerCommand> ran(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                             bool repeat = false) {
        return ranBy(form.commands(), [&] { press(&form, key, modifiers, repeat); });
    }
};

} // namespace

TEST_F(WindowKeys, EachKeyRunsItsCommand) {
    using C = PlayerCommand;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        PlayState playState;
        PlayerCommand command;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, PlayState::Playing, C::Pause},
        {Qt::Key_Space, Qt::NoModifier, PlayState::Paused, C::Play}, // play goes on
        {Qt::Key_Space, Qt::NoModifier, PlayState::Stopped, C::Play},
        {Qt::Key_Space, Qt::NoModifier, PlayState::NoFile, C::Play},
        {Qt::Key_S, Qt::NoModifier, PlayState::Playing, C::Stop},
        {Qt::Key_O, Qt::NoModifier, PlayState::NoFile, C::Open},
        {Qt::Key_L, Qt::NoModifier, PlayState::Playing, C::Loop},
        {Qt::Key_Left, Qt::NoModifier, PlayState::Playing, C::VolumeDown},
        {Qt::Key_Right, Qt::NoModifier, PlayState::Playing, C::VolumeUp},
        {Qt::Key_Left, Qt::ShiftModifier, PlayState::Playing, C::SeekBack},
        {Qt::Key_Right, Qt::ShiftModifier, PlayState::Playing, C::SeekForward},
        {Qt::Key_Home, Qt::NoModifier, PlayState::Playing, C::SeekStart},
        {Qt::Key_T, Qt::NoModifier, PlayState::Stopped, C::TellStatus},
        {Qt::Key_N, Qt::NoModifier, PlayState::Playing, C::Next},
        {Qt::Key_P, Qt::NoModifier, PlayState::Playing, C::Previous},
    };
    for (const Case &c : cases) {
        // Space picks between Play and Pause by the play state at the press. The cases share one
        // window and one player, so each sets the state anew and does not rely on what the last
        // command left.
        player.playState = c.playState;
        EXPECT_EQ(ran(c.key, c.modifiers), QList<PlayerCommand>{c.command})
            << c.key << " in state " << qint32(c.playState);
    }
    EXPECT_TRUE(ran(Qt::Key_S, Qt::ControlModifier).isEmpty());
    EXPECT_TRUE(ran(Qt::Key_Space, Qt::NoModifier, true).isEmpty());
    EXPECT_TRUE(ran(Qt::Key_N, Qt::NoModifier, true).isEmpty());
    EXPECT_TRUE(ran(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier).isEmpty());
}

TEST_F(WindowKeys, HeldArrowsKeepSteppingTheVolumeAndSeekingFiveSeconds) {
    const int volume = form.volume();
    // Two steps down, the second a repeat, and one repeated step up: -1 - 1 + 1 leaves the volume
    // one lower.
    ran(Qt::Key_Left);
    ran(Qt::Key_Left, Qt::NoModifier, true);
    ran(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(form.volume(), volume - 1);

    player.position = 12.5;
    // 12.5 + 5 = 17.5, and two repeated steps back give 7.5. In the window the seek keys do repeat
    // when held, unlike N and Space.
    ran(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(player.position, 17.5);
    ran(Qt::Key_Left, Qt::ShiftModifier, true);
    ran(Qt::Key_Left, Qt::ShiftModifier, true);
    EXPECT_EQ(player.position, 7.5);
    ran(Qt::Key_Home);
    EXPECT_EQ(player.position, 0);
    // Without a position there is nothing to count five seconds from.
    player.calls.clear();
    player.fail << "position";
    ran(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(player.calls.filter("setPosition").isEmpty())
        << player.calls.join(',').toStdString();
}
