// The playlist editor as the player window shows it, and a whole session:
// a playlist built, saved, loaded, edited, saved again and played.
#include "clicklabel.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "measuringbindings.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "playlistfiles.h"
#include "qtprint.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovra;

using Answer = FakeCommonDialog::Answer;

namespace {
// Finds the control by its accessible name, decoded as UTF-8, and calls its click() directly, with
// no mouse event. A missing label fails the test but returns only from this helper, so the caller
// carries on.
void click(QWidget *window, const char *label) {
    auto *l =
        findByAccessibleName<ClickLabel>(window, QAccessible::Button, QString::fromUtf8(label));
    ASSERT_NE(l, nullptr) << label;
    l->click();
}

// An object given to deleteLater() lives until its DeferredDelete event is delivered. This
// delivers those events at once, without running an event loop.
void discardDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(PlayerPlaylistTest, PlaylistEditorLabelShowsOneEditorUntilItsXDiscardsIt) {
    FakeBindings fake;
    PlayerWindow player(fake);
    // Passing false only looks: the result is null while no editor exists. The call without an
    // argument, used further down, makes one.
    EXPECT_EQ(player.playlistEditor(false), nullptr);

    click(&player, "Playlist Editor");
    // QPointer turns null when the editor is destroyed, which is how the check after "X" can tell
    // deletion from hiding.
    QPointer<PlaylistEditor> editor = player.playlistEditor(false);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindow());
    EXPECT_EQ(editor->windowModality(), Qt::NonModal);
    EXPECT_EQ(editor->lines(), QStringList{"Playlist Pure Text"});
    EXPECT_EQ(fake.created("songMeter"), 1);

    // "New" changes the text first, so a fresh editor, which would show "Playlist Pure Text",
    // could not pass for the old one after the second click.
    click(editor, "New");
    click(&player, "Playlist Editor");
    EXPECT_EQ(player.playlistEditor(false), editor.data());
    EXPECT_EQ(editor->lines(), QStringList{"#EXTM3U"});
    EXPECT_EQ(fake.created("songMeter"), 1);

    click(editor, "X");
    discardDeleted();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(player.playlistEditor(false), nullptr);

    // Made again, hidden, as skin loading asks for it; then shown afresh.
    PlaylistEditor *again = player.playlistEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->lines(), QStringList{"Playlist Pure Text"});
    click(&player, "Playlist Editor");
    EXPECT_EQ(player.playlistEditor(false), again);
    EXPECT_TRUE(again->isVisible());
}

// Three songs added, the list saved and loaded back, the middle song
// removed, saved again; the player's Open plays what is left, in order.
TEST(PlayerPlaylistTest, AWholeSessionEndsInThePlayerPlayingTheList) {
    QTemporaryDir dir;
    const QStringList songs{dir.filePath(u8"Café/zwei.mp3"), dir.filePath("one.mp3"),
                            dir.filePath(u8"Ärger/three.mp3")};
    // The three lengths differ, so a duration alone tells which song is meant. Encoding also
    // creates the "Café" folder that the list is saved to later.
    ASSERT_TRUE(encodeMp3(2, songs[0]));
    ASSERT_TRUE(encodeMp3(1, songs[1]));
    ASSERT_TRUE(encodeMp3(3, songs[2]));
    const QString list = dir.filePath(u8"Café/Liste.m3u");

    // Declared before the player so that it is destroyed after it.
    MeasuringBindings bindings;
    PlayerWindow player(bindings);
    click(&player, "Playlist Editor");
    PlaylistEditor *editor = player.playlistEditor(false);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    click(editor, "New");
    for (const QString &song : songs) {
        bindings.dialog("songDialog").answers.push_back(Answer::file(song));
        click(editor, "Add Song");
    }
    // The #EXTINF lengths come from players that report later, so the lines are compared only once
    // those have settled.
    ASSERT_TRUE(bindings.settle());
    const QStringList built{"#EXTM3U", "#EXTINF:2,", songs[0], "#EXTINF:1,",
                            songs[1],  "#EXTINF:3,", songs[2]};
    ASSERT_EQ(editor->lines(), built);
    auto save = [&] {
        bindings.dialog("playlistDialog").answers.push_back(Answer::file(list));
        click(editor, "Save");
    };
    save();

    // Empties the list to its header, so the lines compared after "Load" must have come from the
    // file.
    click(editor, "New");
    bindings.dialog("playlistDialog").answers.push_back(Answer::file(list));
    click(editor, "Load");
    ASSERT_EQ(editor->lines(), built);
    // Row 0 is #EXTM3U and each song takes two rows, so rows 3 and 4 belong to the second song.
    // Removing it from its path row must take its #EXTINF row too.
    findByAccessibleName<QListWidget>(editor, QAccessible::List, "Playlist")
        ->setCurrentRow(4); // one.mp3
    click(editor, "Rem Song");
    save();
    const QByteArray expected = "#EXTM3U\r\n#EXTINF:2,\r\n" + songs[0].toUtf8() +
                                "\r\n#EXTINF:3,\r\n" + songs[2].toUtf8() + "\r\n";
    ASSERT_EQ(PlaylistFiles::read(list), expected);
    EXPECT_TRUE(bindings.messages().messages().isEmpty());

    bindings.dialog("openDialog").answers.push_back(Answer::file(list));
    click(&player, "Open");
    MediaPlayer &mediaPlayer = player.mediaPlayer();
    ASSERT_TRUE(pollUntil([&] { return mediaPlayer.playState() == PlayState::Playing; }, 3000));
    EXPECT_NEAR(mediaPlayer.duration().value_or(-1), 2.0, 0.1);
    // Leaves about half a second of the first song. The cast holds because MeasuringBindings makes
    // every media player a WaitingPlayer.
    ASSERT_TRUE(static_cast<WaitingPlayer &>(mediaPlayer).setPosition(1.5));
    // The lengths seen while it plays: 2 s, then 3 s; the removed 1 s song
    // never plays.
    QList<double> seen;
    ASSERT_TRUE(pollUntil(
        [&] {
            const double length = mediaPlayer.duration().value_or(-1);
            // Notes a length only when it differs from the last by more than 0.1: readings of 2.0,
            // 2.0, 3.0 give two entries. The 1 s song, or a moment without a length (-1), would
            // add a third.
            if (seen.isEmpty() || std::abs(seen.last() - length) > 0.1)
                seen << length;
            return std::abs(length - 3.0) < 0.1;
        },
        4000));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_NEAR(seen.at(0), 2.0, 0.1);
    EXPECT_EQ(mediaPlayer.playState(), PlayState::Playing);
    mediaPlayer.stop();
}
