// The player window's menu on the fakes: what it offers when, that each
// item does what a click on its label does, and which presses open it.
#include "clicklabel.h"
#include "equalizerwindow.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "qtprint.h"
#include "rememberedsettings.h"
#include "remembering.h"

#include "openlocationdialog.h"
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// Separators are left out, so the tests fix the order of the commands but not how they are
// grouped.
QStringList texts(QMenu *menu) {
    QStringList names;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            names << action->text();
    return names;
}

// Matches the whole text, not a part of it. ADD_FAILURE marks the test as failed but does not
// leave the function, so null is returned after it.
QAction *item(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

// What a command left behind, on the fakes and the window.
QString outcome(FakeBindings &fake, PlayerWindow &form) {
    // A copy of the fake's call list, so the parts added below do not end up in the fake's own
    // record.
    QStringList parts = fake.player("mediaPlayer").calls;
    // These three are added even when nothing happened. A visible window without calls or messages
    // gives "open dialog 0, skin dialog 0, loop No Loop".
    parts << "open dialog " + QString::number(fake.dialog("openDialog").shows.size())
          << "skin dialog " + QString::number(fake.dialog("skinDialog").shows.size())
          << "loop " + QString(form.looping() ? "Loop" : "No Loop");
    for (const FakeMessageBox::Message &m : fake.messages().messages())
        parts << "message " + m.title;
    // The state is a set of flags, so the minimised bit is masked out rather than compared with
    // the whole.
    if (form.windowState() & Qt::WindowMinimized)
        parts << "minimised";
    if (!form.isVisible())
        parts << "closed";
    // The pointer is tested before use, as there may be no editor yet.
    if (form.playlistEditor(false) && form.playlistEditor(false)->isVisible())
        parts << "playlist editor";
    return parts.join(", ");
}

// Shared by the tests below. The window works on the caller's FakeBindings, so each test declares
// the fake first and it outlives the window.
struct PlayerMenuTest : ::testing::Test {
    void SetUp() override { Fonts::install(); }

    // A window playing a song, as each command below finds it.
    static std::unique_ptr<PlayerWindow> playingWindow(FakeBindings &fake) {
        auto form = std::make_unique<PlayerWindow>(fake);
        form->show();
        // The length is set before the file is opened, so the fake already knows it when the
        // window loads the song.
        fake.player("mediaPlayer").durations["/m/a.mp3"] = 100;
        form->openFile("/m/a.mp3");
        // Drops the calls made by opening, so what a test reads later comes from its own command.
        fake.player("mediaPlayer").calls.clear();
        return form;
    }
};

} // namespace

// Compares the whole menu in order, first for a single song, then at three places in a playlist,
// and last with remembered settings attached.
TEST_F(PlayerMenuTest, OffersEveryCommandAndTheStepsThatApply) {
    FakeBindings fake;
    auto form = playingWindow(fake);
    const QStringList commands{"Open",
                               "Open Location…",
                               "Play",
                               "Pause",
                               "Resume",
                               "Stop",
                               "Loop",
                               "Shuffle",
                               "Repeat Playlist",
                               "ID3 Tags",
                               "Playlist Editor",
                               "Skin",
                               "Built-in Skin",
                               "Equalizer",
                               "About",
                               "Minimise",
                               "Exit"};
    // The tests fetch a new menu after each change of state and delete the old one, because the
    // items and ticks are checked as they stand when the menu is made.
    QMenu *menu = form->contextMenu();
    EXPECT_EQ(texts(menu), commands);
    for (const char *check : {"Loop", "Shuffle", "Repeat Playlist"}) {
        EXPECT_TRUE(item(menu, check)->isCheckable()) << check;
        EXPECT_FALSE(item(menu, check)->isChecked()) << check;
    }
    delete menu;

    form->toggleLoop();
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    // The last entry is false, so entry 1 is offered no Next although another entry follows it.
    // Entry 2 can still go back to entry 1.
    player.entries = {true, true, false};
    struct Case {
        int entry;
        QStringList steps;
    } cases[] = {{0, {"Next"}}, {1, {"Previous"}}, {2, {"Previous"}}};
    for (const Case &c : cases) {
        player.entry = c.entry;
        menu = form->contextMenu();
        QStringList expected = commands;
        // The step goes in just before "ID3 Tags", which places it right after "Repeat Playlist".
        for (const QString &step : c.steps)
            expected.insert(expected.indexOf("ID3 Tags"), step);
        EXPECT_EQ(texts(menu), expected) << c.entry;
        EXPECT_TRUE(item(menu, "Loop")->isChecked()) << "the loop label reads Loop";
        delete menu;
    }

    QTemporaryDir dir;
    RememberedSettings settings(dir.filePath("kovra.conf"));
    // Created after the form and the settings it is given, so it is destroyed before both.
    Remembering remembering(*form, settings);
    menu = form->contextMenu();
    // Two more than the plain commands: "Remember Settings", and "Previous", because the player
    // still stands on entry 2 from the last case.
    ASSERT_EQ(texts(menu).size(), commands.size() + 2);
    QAction *remember = item(menu, "Remember Settings");
    ASSERT_TRUE(remember);
    EXPECT_TRUE(remember->isCheckable());
    EXPECT_FALSE(remember->isChecked());
    delete menu;
}

// Runs each command twice, on two separate windows, once from the menu and once from the label,
// and compares what is left behind. Separate fakes keep one run from adding to the other's record.
TEST_F(PlayerMenuTest, EachItemDoesWhatItsLabelDoes) {
    // The menu text first, then the accessible name of the label. The label for "Loop" is found as
    // "No Loop", since it shows the present state and looping starts off.
    const std::pair<const char *, const char *> pairs[] = {
        {"Open", "Open"},         {"Play", "Play"},  {"Pause", "Pause"},
        {"Resume", "Resume"},     {"Stop", "Stop"},  {"Loop", "No Loop"},
        {"ID3 Tags", "ID3 Tags"}, {"Skin", "Skin"},  {"Playlist Editor", "Playlist Editor"},
        {"About", "?"},           {"Minimise", "_"}, {"Exit", "X"},
    };
    FakeBindings untouched;
    // The outcome of a window nobody touched, used below as the mark for "nothing happened".
    const QString idle = outcome(untouched, *playingWindow(untouched));
    for (const auto &[text, label] : pairs) {
        FakeBindings byMenu;
        auto menuWindow = playingWindow(byMenu);
        QMenu *menu = menuWindow->contextMenu();
        item(menu, text)->trigger();
        const QString fromMenu = outcome(byMenu, *menuWindow);

        FakeBindings byLabel;
        auto labelWindow = playingWindow(byLabel);
        findByAccessibleName<ClickLabel>(labelWindow.get(), QAccessible::Button, label)->click();
        const QString fromLabel = outcome(byLabel, *labelWindow);
        EXPECT_EQ(fromMenu, fromLabel) << text;
        // Two commands that both do nothing would also be equal, so the outcome must differ from
        // the idle one too.
        EXPECT_NE(fromMenu, idle) << text << " did nothing";
    }
}

TEST_F(PlayerMenuTest, OpenLocationPlaysAnAddressAndOffersTheLastOnes) {
    FakeBindings fake;
    auto form = playingWindow(fake);
    // Plays one whole visit to the dialog: opens it from the menu, collects the addresses offered,
    // tries a bad text, then types the given one and presses OK. It returns the addresses offered
    // before anything was typed. A missing part gives an empty list, with a failure already
    // recorded.
    auto openLocation = [&](const QString &typed) {
        QMenu *menu = form->contextMenu();
        item(menu, "Open Location…")->trigger();
        delete menu;
        auto *dialog = findByAccessibleName<OpenLocationDialog>(form.get(), QAccessible::Dialog,
                                                                "Open Location");
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (!dialog)
            return QStringList();
        // Named by its caption, as a screen reader hears it.
        auto *line = findByAccessibleName<QComboBox>(dialog, QAccessible::ComboBox,
                                                     "Stream address (http or https):");
        EXPECT_NE(line, nullptr);
        if (!line)
            return QStringList();
        // Collected before the text is edited, so the list shows what earlier visits left.
        QStringList offered;
        for (int i = 0; i < line->count(); ++i)
            offered << line->itemText(i);
        auto *ok = findByAccessibleName<QPushButton>(dialog, QAccessible::Button, "OK");
        EXPECT_NE(ok, nullptr);
        if (!ok)
            return QStringList();
        // A local path must keep OK disabled; the real address typed next must enable it again.
        line->setEditText("/not/a/stream.mp3");
        EXPECT_FALSE(ok->isEnabled()) << "only http(s) addresses";
        line->setEditText(typed);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        // Carries out deletions that are still waiting, so the next visit cannot find this dialog
        // by the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return offered;
    };
    // The first visit has nothing to offer. The spaces around the address are gone from the file
    // name checked next.
    EXPECT_TRUE(openLocation(" http://radio.invalid/a ").isEmpty());
    EXPECT_EQ(form->currentFile(), "http://radio.invalid/a");
    EXPECT_EQ(fake.player("mediaPlayer").calls,
              (QStringList{"setFileName(http://radio.invalid/a)", "play()"}));
    // The second visit offers the address from the first.
    EXPECT_EQ(openLocation("https://radio.invalid/b"), QStringList{"http://radio.invalid/a"});
    // The newest address comes first. Typing one that is already in the list is allowed.
    EXPECT_EQ(openLocation("http://radio.invalid/a"),
              (QStringList{"https://radio.invalid/b", "http://radio.invalid/a"}));
    // The new address goes to the front and the oldest, "e", drops out, so five remain.
    EXPECT_EQ(OpenLocationDialog::remembered({"a", "b", "c", "d", "e"}, "f"),
              (QStringList{"f", "a", "b", "c", "d"}));
}

TEST_F(PlayerMenuTest, StepsRunNextAndPrevious) {
    FakeBindings fake;
    auto form = playingWindow(fake);
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    // All three entries can be played and the player stands on the middle one, so both steps are
    // in the menu.
    player.entries = {true, true, true};
    player.entry = 1;
    item(form->contextMenu(), "Next")->trigger();
    item(form->contextMenu(), "Previous")->trigger();
    // Previous starts from where Next arrived: 1 goes to 2, then back to 1. Had the first step
    // been lost, it would have asked for 0.
    EXPECT_EQ(player.calls, (QStringList{"next(2)", "play()", "previous(1)", "play()"}));
}

// Sends the event that asks for a menu to different parts of the window, by mouse or by keyboard.
// Only the mouse on the title must leave the menu closed.
TEST_F(PlayerMenuTest, OpensOnTheFaceAndFromTheMenuKeyButNotOnTheTitle) {
    FakeBindings fake;
    auto form = playingWindow(fake);
    QWidget *bar = findByAccessibleName(form.get(), QAccessible::Slider, "Volume");
    ASSERT_NE(bar, nullptr);
    QWidget *face = bar->parentWidget(); // the picture the controls lie on
    QWidget *title = form->skinPart(SkinPart::DragLabel);
    struct Case {
        const char *what;
        QWidget *widget;
        QContextMenuEvent::Reason reason;
        bool opens;
    } cases[] = {
        {"face", face, QContextMenuEvent::Mouse, true},
        {"status", form->statusDisplay(), QContextMenuEvent::Mouse, true},
        {"volume", bar, QContextMenuEvent::Mouse, true},    // the window's menu, not the bar's
        {"volume", bar, QContextMenuEvent::Keyboard, true}, // the Menu key where the focus is
        {"title", title, QContextMenuEvent::Keyboard, true},
        // The right button moves the window there.
        {"title", title, QContextMenuEvent::Mouse, false},
    };
    for (const Case &c : cases) {
        QWidget *target = c.widget;
        ASSERT_TRUE(target) << c.what;
        // Built by hand so that the reason can be chosen. The position is given twice, within the
        // widget and on the screen, as Qt's event requires.
        QContextMenuEvent event(c.reason, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(target, &event);
        // Searched for among the form's children, whichever widget received the event. sendEvent
        // has already delivered the event by now, so there is nothing to wait for.
        QMenu *menu = form->findChild<QMenu *>();
        EXPECT_EQ(menu && menu->isVisible(), c.opens) << c.what << " " << int(c.reason);
        // Removed before the next case, which would otherwise find this menu. Deleting null does
        // nothing when no menu opened.
        delete menu;
    }
}

// Shuffle and Repeat Playlist tick and untick, and tell the player; the
// equalizer window opens once and comes back to the front.
TEST_F(PlayerMenuTest, OrderItemsAndTheEqualizer) {
    FakeBindings fake;
    auto form = playingWindow(fake);
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    // The expected call carries both settings each time, shuffle first and repeat second. The
    // pairs run 1 0, 1 1, 0 1, 0 0, so each step changes one and must keep the other.
    const struct {
        const char *item;
        QString call;
    } steps[] = {{"Shuffle", "setPlayOrder(1, 0)"},
                 {"Repeat Playlist", "setPlayOrder(1, 1)"},
                 {"Shuffle", "setPlayOrder(0, 1)"},
                 {"Repeat Playlist", "setPlayOrder(0, 0)"}};
    for (const auto &step : steps) {
        QMenu *menu = form->contextMenu();
        // Remembered before the trigger, since the tick is compared with the one in a menu made
        // afterwards.
        const bool was = item(menu, step.item)->isChecked();
        // Cleared for each step, so exactly one call is expected below.
        player.calls.clear();
        item(menu, step.item)->trigger();
        delete menu;
        EXPECT_EQ(player.calls, QStringList{step.call}) << step.item;
        menu = form->contextMenu();
        EXPECT_NE(item(menu, step.item)->isChecked(), was) << step.item;
        delete menu;
    }
    QMenu *menu = form->contextMenu();
    item(menu, "Equalizer")->trigger();
    delete menu;
    // A plain window, named by its title.
    auto *window = findByAccessibleName(form.get(), QAccessible::Client, "Equalizer");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Equalizer");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // Asking again must give the same window, not a second one.
    EXPECT_EQ(static_cast<QWidget *>(form->showEqualizer()), window);
}
