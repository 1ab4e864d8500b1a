// The windows without a mouse: Tab walks every control in reading order,
// Space and Return run a focused label, the sliders speak their values, and
// the editor's list and Escape work from the keyboard.
#include "equalizerwindow.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "mediaplayer.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "spokenvalues.h"
#include "tagwindow.h"
#include "version.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

QString focusedName() {
    return spokenName(QApplication::focusWidget());
}

// The names of the focused controls after each of `count` presses of the key.
QStringList walk(QWidget *window, int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QStringList names;
    // Each press goes to whatever holds the focus at that moment, so the walk goes on from where
    // the last press landed, and the names depend on where the focus stands at the call.
    for (int i = 0; i < count; ++i) {
        // Qt takes Tab with Shift held as a step back, so one key code serves both directions.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        names.append(focusedName());
    }
    Q_UNUSED(window);
    return names;
}

// Gives each test its own fakes and a shown, active player window. The keys are sent to the
// application's focus widget, which Qt names only while one of its windows is active, so SetUp
// waits for that. If the wait fails, gtest skips the test body.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fonts::install();
        form = std::make_unique<PlayerWindow>(fake);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QWidget *control(QAccessible::Role role, const char *name) {
        QWidget *w = findByAccessibleName(form.get(), role, QString::fromUtf8(name));
        // EXPECT, because ASSERT returns without a value and cannot stand in a function with a
        // result. A control that is not found is reported by name, but the null still goes back to
        // the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAccessibleInterface *accessible(QAccessible::Role role, const char *name) {
        return QAccessible::queryAccessibleInterface(control(role, name));
    }

    // Declared before the window that uses it: members are destroyed in reverse order, so the
    // fakes outlive the window.
    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
};

TEST_F(KeyboardTest, TabWalksThePlayerInReadingOrderFromTheVolumeBar) {
    EXPECT_EQ(focusedName().toStdString(), "Volume");
    // The controls form a ring of fifteen, so the fifteenth press is back at the volume bar. The
    // three steps back start there and meet the last names in reverse.
    const QStringList forward = walk(form.get(), 15);
    const QStringList expected{"Position", "Playlist Editor", "Skin",    "_",        "?",
                               "X",        KOVRA_VERSION,     "Open",    "Play",     "Stop",
                               "Pause",    "Resume",          "No Loop", "ID3 Tags", "Volume"};
    EXPECT_EQ(forward, expected);
    const QStringList back = walk(form.get(), 3, Qt::ShiftModifier);
    EXPECT_EQ(back, (QStringList{"ID3 Tags", "No Loop", "Resume"}));
}

TEST_F(KeyboardTest, SpaceAndReturnRunTheFocusedLabelAndEscapeGoesBackToTheVolume) {
    QStringList &calls = fake.player("mediaPlayer").calls;
    control(QAccessible::Button, "Stop")->setFocus(Qt::TabFocusReason);
    // The volume bar sends its value when it loses the focus, so the log is cleared after the
    // focus has moved and before the key.
    calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(calls.contains("stop()")) << calls.join(',').toStdString();
    control(QAccessible::Button, "Play")->setFocus(Qt::TabFocusReason);
    calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{"play()"});
    // The arrows are the window's volume keys still: a label passes them on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), control(QAccessible::Slider, "Volume"));
}

// On an X server without a window manager (nothing else hands the keyboard
// over); Qt's offscreen platform activates every window it shows.
TEST_F(KeyboardTest, ASideWindowAskedForComesForwardWithTheKeyboard) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    // The tag window opens for a song with an ID3v1 tag.
    QTemporaryDir dir;
    const QString song = dir.filePath("tagged.mp3");
    {
        // The block closes the file, so its bytes are written out before the window is asked for.
        QFile file(song);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An ID3v1 tag is the last 128 bytes of a file: 3 for TAG, then 125 that start with the
        // title and are filled up with zeros. With 1000 bytes in front the file has 1128.
        file.write(QByteArray(1000, '\0') + "TAG" + QByteArray("Title").leftJustified(125, '\0'));
    }
    form->openDialog().setFileName(song);
    const std::pair<const char *, QWidget *(*)(PlayerWindow &)> windows[] = {
        {"ID3 Tags", [](PlayerWindow &w) -> QWidget * { return w.tagWindow(false); }},
        {"Playlist Editor", [](PlayerWindow &w) -> QWidget * { return w.playlistEditor(false); }},
    };
    for (const auto &[label, window] : windows) {
        // (A tool window's owner counts as active while the tool window is.)
        const auto playerActive = [&] { return QApplication::activeWindow() == form.get(); };
        // The round before leaves a side window active, so each round first hands the keyboard
        // back to the player.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(playerActive));
        control(QAccessible::Button, label)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QWidget *shown = window(*form);
        ASSERT_NE(shown, nullptr) << label;
        // The X server changes the active window in its own time, so the test polls with events
        // running instead of looking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; }))
            << label;
        // The focus on its first control.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return shown->isAncestorOf(QApplication::focusWidget());
        })) << label
            << ": " << focusedName().toStdString();
        // Asked for again from the player, the shown window comes back.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(playerActive));
        // No setFocus is needed here: a Qt window remembers its focused control, so the label has
        // the focus again once the player is active.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; }))
            << label << " again";
    }
}

TEST_F(KeyboardTest, FocusedLabelIsFramedInItsOwnTextColour) {
    QWidget *open = control(QAccessible::Button, "Open");
    const QImage before = open->grab().toImage();
    open->setFocus(Qt::TabFocusReason);
    const QImage after = open->grab().toImage();
    EXPECT_NE(before, after);
    const QColor text = open->palette().color(QPalette::WindowText);
    // The frame's top-left dot lies on the label's corner.
    EXPECT_EQ(after.pixelColor(0, 0).rgb(), text.rgb());
}

TEST_F(KeyboardTest, TheVolumeIsASliderSpokenInDecibelsAndHeardWhenItMoves) {
    QAccessibleInterface *volume = accessible(QAccessible::Slider, "Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->role(), QAccessible::Slider);
    EXPECT_EQ(volume->text(QAccessible::Name), "Volume");
    // The sign is U+2212, the true minus, and not a hyphen; a plain "-5 dB" would not match.
    EXPECT_EQ(volume->text(QAccessible::Description), QStringLiteral("\u22125 dB"));
    ASSERT_NE(volume->valueInterface(), nullptr);
    EXPECT_EQ(volume->valueInterface()->currentValue().toInt(), -5);
    EXPECT_EQ(volume->valueInterface()->minimumValue().toInt(), -50);
    EXPECT_EQ(volume->valueInterface()->maximumValue().toInt(), -1);

    // (The events a screen reader hears are read over AT-SPI, in the
    // desktop tests: without a bridge Qt sends none.)
    form->stepVolume(-1);
    EXPECT_EQ(volume->text(QAccessible::Description), QStringLiteral("\u22126 dB"));
    // A screen reader may set the value itself.
    volume->valueInterface()->setCurrentValue(-20);
    EXPECT_EQ(form->volume(), -20);
}

TEST_F(KeyboardTest, TheKnobIsAPositionSliderThatTheArrowsStep) {
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    // The fake is set by hand and no tick runs before the questions below, so the slider must read
    // the player when it is asked. 83 seconds is 1:23 and 296 is 4:56.
    player.playState = PlayState::Playing;
    player.position = 83;
    player.duration = 296;
    QAccessibleInterface *knob = accessible(QAccessible::Slider, "Position");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->role(), QAccessible::Slider);
    EXPECT_EQ(knob->text(QAccessible::Name), "Position");
    EXPECT_EQ(knob->text(QAccessible::Description), "1:23 of 4:56");
    EXPECT_EQ(knob->valueInterface()->maximumValue().toDouble(), 296);

    control(QAccessible::Slider, "Position")->setFocus(Qt::TabFocusReason);
    player.calls.clear();
    // Right goes five seconds on, 83 + 5 = 88.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(player.calls, QStringList{"setPosition(88)"});
    player.calls.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(player.calls, QStringList{"setPosition(0)"});
}

TEST(SpokenValues, SayTheVolumeAndThePosition) {
    EXPECT_EQ(SpokenValues::volume(-5), QStringLiteral("\u22125 dB"));
    EXPECT_EQ(SpokenValues::volume(-50), QStringLiteral("\u221250 dB"));
    EXPECT_EQ(SpokenValues::volume(0), QStringLiteral("0 dB"));
    // Fractions are cut, not rounded: 83.9 counts as 83 seconds. Hours appear only when there are
    // some, so 3723 = 3600 + 2 * 60 + 3 reads 1:02:03.
    EXPECT_EQ(SpokenValues::position(83.9, 296), "1:23 of 4:56");
    EXPECT_EQ(SpokenValues::position(3723, 7200), "1:02:03 of 2:00:00");
    EXPECT_EQ(SpokenValues::position(5, std::nullopt), "0:05");
    // Without a position a known length is not spoken; without a length the position stands alone.
    EXPECT_EQ(SpokenValues::position(std::nullopt, 10), "No song");
    EXPECT_EQ(SpokenValues::time(-3), "0:00");
    EXPECT_EQ(SpokenValues::time(std::numeric_limits<double>::quiet_NaN()), "0:00");
}

TEST(EditorKeys, DeleteRemovesTheSongReturnPlaysItEscapeCloses) {
    Fonts::install();
    FakeBindings fake;
    QTemporaryDir folder;
    const QString playlist = folder.filePath("list.m3u");
    {
        QFile file(playlist);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This makes four rows: 0 the header, 1 the information line, 2 its file, 3 a file with no
        // such line. The row numbers below rest on it.
        file.write("#EXTM3U\r\n#EXTINF:61,A\r\n/music/a.mp3\r\n/music/b.mp3\r\n");
    }
    fake.dialog("playlistDialog").answers.push_back(FakeCommonDialog::Answer::file(playlist));
    auto *editor = new PlaylistEditor(fake);
    // The editor deletes itself once closed, so the test frees nothing. The QPointer turns null at
    // that moment and shows that it happened.
    QPointer<PlaylistEditor> alive(editor);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto *list = findByAccessibleName<QListWidget>(editor, QAccessible::List, "Playlist");
    ASSERT_NE(list, nullptr);
    editor->load(); // Load
    ASSERT_EQ(editor->lines().size(), 4) << editor->lines().join('|').toStdString();

    QSignalSpy chosen(editor, &PlaylistEditor::entryChosen);
    list->setFocus();
    list->setCurrentRow(1); // the song's information line
    // Return on an information line chooses the file in the row below it.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), "/music/a.mp3");

    list->setCurrentRow(3); // a file without an information line
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last().first().toString(), "/music/b.mp3");

    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    // The information line and its file go together, so rows 1 and 2 are both gone.
    EXPECT_EQ(editor->lines(), (QStringList{"#EXTM3U", "/music/b.mp3"}));
    // Delete on the header names no song.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().first().prompt, "Please Choose A Song");

    QTest::keyClick(list, Qt::Key_Escape);
    // Closing only posts the deletion, and no event loop runs here to carry it out, so it is sent
    // by hand before the pointer is looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

} // namespace

TEST_F(KeyboardTest, EscapeClosesEachSecondaryWindowAndShiftEscapeDoesNot) {
    const std::pair<const char *, QWidget *(*)(PlayerWindow &)> windows[] = {
        {"tag window", [](PlayerWindow &w) -> QWidget * { return w.tagWindow(); }},
        {"playlist editor", [](PlayerWindow &w) -> QWidget * { return w.playlistEditor(); }},
        {"equalizer", [](PlayerWindow &w) -> QWidget * { return w.showEqualizer(); }},
    };
    for (const auto &[name, make] : windows) {
        QPointer<QWidget> window = make(*form);
        ASSERT_NE(window, nullptr) << name;
        window->show();
        // Shift with Escape is tried first, because plain Escape leaves no window to try it on.
        // The posted deletions are sent after it too, so that a closing by this key would show.
        QTest::keyClick(window, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window.isNull()) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << name << " is closed and gone";
    }
    EXPECT_TRUE(form->isVisible());
}

namespace {

void collectHidden(QAccessibleInterface *accessible, QStringList &hidden, int depth = 0) {
    // Ends the walk if the tree loops back on itself. ASSERT leaves only this call, so the callers
    // go on with the names gathered so far.
    ASSERT_LT(depth, 20);
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *child = accessible->child(i);
        ASSERT_NE(child, nullptr);
        // A node may have no widget behind it, such as a row of a list. The cast then gives null
        // and the node is not judged, but its children are still walked.
        auto *widget = qobject_cast<QWidget *>(child->object());
        if (widget && !widget->isVisible())
            hidden.append(spokenName(widget));
        collectHidden(child, hidden, depth + 1);
    }
}

TEST_F(KeyboardTest, ScreenReadersSeeNoHiddenMemberAndTheSongAsTheWindowsDescription) {
    QStringList hidden;
    collectHidden(QAccessible::queryAccessibleInterface(form.get()), hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(',').toStdString();
    // Every control a user can reach is still there, under the face.
    // The face is the picture round the volume.
    QAccessibleInterface *face = accessible(QAccessible::Slider, "Volume")->parent();
    ASSERT_NE(face, nullptr);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    EXPECT_GE(window->indexOfChild(face), 0);
    EXPECT_GE(face->childCount(), 20);

    PlaylistEditor *editor = form->playlistEditor();
    editor->show();
    hidden.clear();
    collectHidden(QAccessible::queryAccessibleInterface(editor), hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(',').toStdString();

    fake.player("mediaPlayer").playState = PlayState::Stopped;
    form->onStatusTick();
    // Checked on its own, because two empty texts would also pass as equal below.
    EXPECT_FALSE(form->windowTitle().isEmpty());
    EXPECT_EQ(window->text(QAccessible::Description), form->windowTitle());
}

} // namespace
