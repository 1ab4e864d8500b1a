// The player window's command registry: each command is in the menu with
// its key, and its label, its key, its menu item and the MPRIS method run
// the same entry.
#include "clicklabel.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "mprisplayer.h"
#include "playercommands.h"
#include "playerdesktop.h"
#include "playerwindow.h"
#include "playerwindowcontrol.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// One row of the table: a command and the ways a user can reach it. A null menu text, label or
// method skips that way in the test, while an empty key is still compared with the registry's
// entry.
struct CommandCase {
    PlayerCommand command;
    const char *menuText; // nullptr: not in the menu
    const char *label;    // the label's accessible name; nullptr: none
    QKeySequence key;     // empty: no key
    void (MprisPlayer::*mpris)() = nullptr;
    bool playing = false;            // the state the command is tried in
    const char *alsoLabel = nullptr; // a second label with the same command
};

// Play and Pause share Space, so the state a row names decides which of them the key must run:
// stopped gives Play, playing gives Pause. Loop has two texts because its menu item has a fixed
// name while its label shows the present state, "No Loop" at the start.
const CommandCase kCases[] = {
    {PlayerCommand::Open, "Open", "Open", QKeySequence(Qt::Key_O)},
    {PlayerCommand::OpenLocation, "Open Location…", nullptr, QKeySequence()},
    {PlayerCommand::Play, "Play", "Play", QKeySequence(Qt::Key_Space), &MprisPlayer::Play},
    {PlayerCommand::Pause, "Pause", "Pause", QKeySequence(Qt::Key_Space), &MprisPlayer::Pause,
     true},
    {PlayerCommand::Resume, "Resume", "Resume", QKeySequence()},
    {PlayerCommand::Stop, "Stop", "Stop", QKeySequence(Qt::Key_S), &MprisPlayer::Stop},
    {PlayerCommand::Loop, "Loop", "No Loop", QKeySequence(Qt::Key_L)},
    {PlayerCommand::Shuffle, "Shuffle", nullptr, QKeySequence()},
    {PlayerCommand::RepeatPlaylist, "Repeat Playlist", nullptr, QKeySequence()},
    {PlayerCommand::Next, "Next", nullptr, QKeySequence(Qt::Key_N), &MprisPlayer::Next},
    {PlayerCommand::Previous, "Previous", nullptr, QKeySequence(Qt::Key_P), &MprisPlayer::Previous},
    {PlayerCommand::ShowTags, "ID3 Tags", "ID3 Tags", QKeySequence()},
    {PlayerCommand::ShowPlaylistEditor, "Playlist Editor", "Playlist Editor", QKeySequence()},
    {PlayerCommand::LoadSkin, "Skin", "Skin", QKeySequence()},
    {PlayerCommand::RestoreBuiltInSkin, "Built-in Skin", nullptr, QKeySequence()},
    {PlayerCommand::ShowEqualizer, "Equalizer", nullptr, QKeySequence()},
    {PlayerCommand::About, "About", "?", QKeySequence()},
    {PlayerCommand::Minimise, "Minimise", "_", QKeySequence()},
    // With no event loop running, the exit leaves the test running.
    {PlayerCommand::Exit, "Exit", "X", QKeySequence(), nullptr, false, "2.2b"},
    {PlayerCommand::VolumeDown, nullptr, nullptr, QKeySequence(Qt::Key_Left)},
    {PlayerCommand::VolumeUp, nullptr, nullptr, QKeySequence(Qt::Key_Right)},
};

// Builds the real window on fake bindings, with the control, desktop and MPRIS objects stacked on
// it, anew for each row of the table. A command run by one row therefore can't change what the
// next row finds.
class Commands : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
        Fonts::install();
        form = std::make_unique<PlayerWindow>(fake);
        // The order follows the references: the control needs the window, and the desktop and
        // MPRIS objects need the control.
        control = std::make_unique<PlayerWindowControl>(*form);
        desktop = std::make_unique<PlayerDesktop>(*control, control->desktopWindow());
        mpris = std::make_unique<MprisPlayer>(*control, &owner);
        FakeMediaPlayer::State &player = fake.player("mediaPlayer");
        // The fake gets the file's length before openFile() below, so the length is there when the
        // window opens the file.
        player.durations["/m/a.mp3"] = 100;
        form->show();
        form->openFile("/m/a.mp3");
    }
    // The commands that ran while `act` did, from the state the case names,
    // in a playlist's middle entry, so that Next and Previous both apply.
    void prepare() {
        FakeMediaPlayer::State &player = fake.player("mediaPlayer");
        // Set again before each way is tried, since the way before may have left another state:
        // after Pause has run from the menu, Space would no longer mean Pause.
        player.playState = GetParam().playing ? PlayState::Playing : PlayState::Stopped;
        player.entries = {true, true, true};
        // Index 1 of three has entry 0 before it and entry 2 after it.
        player.entry = 1;
    }
    QList<PlayerCommand> ran(const std::function<void()> &act) {
        prepare();
        // Created after prepare(), so that only signals sent during `act` are counted. The list
        // keeps their order and any repeats, which lets the caller tell one run from none or two.
        QSignalSpy spy(&form->commands(), &PlayerCommands::ran);
        act();
        QList<PlayerCommand> commands;
        for (const QList<QVariant> &args : spy)
            commands << args.at(0).value<PlayerCommand>();
        return commands;
    }
    // Compares the whole text and gives the first match, or null when the menu has no such item;
    // the caller must test for null before using it.
    QAction *menuItem(QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Members are destroyed from the last to the first, so the bindings outlive the window, and
    // the window outlives the control and the two objects that refer to it. The MPRIS player also
    // goes before `owner`, its parent, so it isn't deleted twice.
    FakeBindings fake;
    QObject owner;
    std::unique_ptr<PlayerWindow> form;
    std::unique_ptr<PlayerWindowControl> control;
    std::unique_ptr<PlayerDesktop> desktop;
    std::unique_ptr<MprisPlayer> mpris;
};

TEST_P(Commands, LabelKeyMenuAndMprisRunTheSameEntry) {
    const CommandCase &c = GetParam();
    const PlayerCommands::Entry *entry = form->commands().entry(c.command);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, c.key);
    // Compared as a whole list: a way that runs nothing, runs the command twice or sets off
    // another command as well fails.
    const QList<PlayerCommand> once{c.command};
    // Found before any command runs: the loop label's name is its caption.
    ClickLabel *label =
        c.label ? findByAccessibleName<ClickLabel>(form.get(), QAccessible::Button, c.label)
                : nullptr;
    EXPECT_EQ(label != nullptr, c.label != nullptr) << c.label;
    ClickLabel *alsoLabel =
        c.alsoLabel ? findByAccessibleName<ClickLabel>(form.get(), QAccessible::Button, c.alsoLabel)
                    : nullptr;
    EXPECT_EQ(alsoLabel != nullptr, c.alsoLabel != nullptr) << c.alsoLabel;
    // Dialogs and message boxes answer at once on the fakes.
    if (c.menuText) {
        // The menu is built in the state the row names; ran() prepares again, but only once the
        // menu exists.
        prepare();
        QMenu *menu = form->contextMenu();
        QAction *item = menuItem(menu, c.menuText);
        ASSERT_NE(item, nullptr) << c.menuText;
        EXPECT_EQ(item->shortcut(), c.key) << c.menuText << " shows its key";
        EXPECT_EQ(ran([item] { item->trigger(); }), once) << "menu";
        // Deleted here by the caller, and only after the item found in it has been triggered.
        delete menu;
    }
    if (label) {
        EXPECT_EQ(ran([label] { label->click(); }), once) << "label";
    }
    if (alsoLabel) {
        EXPECT_EQ(ran([alsoLabel] { alsoLabel->click(); }), once) << "second label";
    }
    if (!c.key.isEmpty()) {
        // Takes the key without modifiers from the sequence's first combination. That is enough
        // because the table's keys are single keys without modifiers.
        const int key = c.key[0].key();
        EXPECT_EQ(ran([&] {
                      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                      // Sent straight to the window and handled before the call returns, so the
                      // test needs neither keyboard focus nor a running event loop, and the spy in
                      // ran() already has the signal.
                      QCoreApplication::sendEvent(form.get(), &press);
                  }),
                  once)
            << "key";
    }
    if (c.mpris) {
        MprisPlayer *player = mpris.get();
        EXPECT_EQ(ran([&] { (player->*c.mpris)(); }), once) << "MPRIS";
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Commands, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             // The command's number serves as the test's name, because captions
                             // such as "ID3 Tags" or "?" aren't valid there. Names must be unique,
                             // so a second row for the same command would clash; that is why the
                             // second label is a field of the row.
                             return QString::number(int(info.param.command)).toStdString();
                         });

} // namespace
