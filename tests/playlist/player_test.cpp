// The playlist editor as the player window shows it, and a whole session:
// a playlist built, saved, loaded, edited, saved again and played.
#include "clicklabel.h"
#include "fakebindings.h"
#include "form1.h"
#include "form3.h"
#include "measuringbindings.h"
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
void click(QWidget *window, const char *label) {
    auto *l = window->findChild<ClickLabel *>(label);
    ASSERT_NE(l, nullptr) << label;
    l->click();
}

void discardDeleted() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(PlayerPlaylistTest, PlaylistEditorLabelShowsOneEditorUntilItsXDiscardsIt) {
    FakeBindings fake;
    Form1 player(fake);
    EXPECT_EQ(player.form3(false), nullptr);

    click(&player, "Label19");
    QPointer<Form3> editor = player.form3(false);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindow());
    EXPECT_EQ(editor->windowModality(), Qt::NonModal);
    EXPECT_EQ(editor->lines(), QStringList{"Playlist Pure Text"});
    EXPECT_EQ(fake.created("addsong"), 1);

    click(editor, "Label3");
    click(&player, "Label19");
    EXPECT_EQ(player.form3(false), editor.data());
    EXPECT_EQ(editor->lines(), QStringList{"#EXTM3U"});
    EXPECT_EQ(fake.created("addsong"), 1);

    click(editor, "Label11");
    discardDeleted();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(player.form3(false), nullptr);

    // Made again, hidden, as skin loading asks for it; then shown afresh.
    Form3 *again = player.form3();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->lines(), QStringList{"Playlist Pure Text"});
    click(&player, "Label19");
    EXPECT_EQ(player.form3(false), again);
    EXPECT_TRUE(again->isVisible());
}

// Three songs added, the list saved and loaded back, the middle song
// removed, saved again; the player's Open plays what is left, in order.
TEST(PlayerPlaylistTest, AWholeSessionEndsInThePlayerPlayingTheList) {
    QTemporaryDir dir;
    const QStringList songs{dir.filePath(u8"Café/zwei.mp3"), dir.filePath("one.mp3"),
                            dir.filePath(u8"Ärger/three.mp3")};
    ASSERT_TRUE(encodeMp3(2, songs[0]));
    ASSERT_TRUE(encodeMp3(1, songs[1]));
    ASSERT_TRUE(encodeMp3(3, songs[2]));
    const QString list = dir.filePath(u8"Café/Liste.m3u");

    MeasuringBindings bindings;
    Form1 player(bindings);
    click(&player, "Label19");
    Form3 *editor = player.form3(false);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    click(editor, "Label3");
    for (const QString &song : songs) {
        bindings.dialog("Song").answers.push_back(Answer::file(song));
        click(editor, "Label1");
    }
    ASSERT_TRUE(bindings.settle());
    const QStringList built{"#EXTM3U", "#EXTINF:2,", songs[0], "#EXTINF:1,",
                            songs[1],  "#EXTINF:3,", songs[2]};
    ASSERT_EQ(editor->lines(), built);
    auto save = [&] {
        bindings.dialog("common1").answers.push_back(Answer::file(list));
        click(editor, "Label2");
    };
    save();

    click(editor, "Label3");
    bindings.dialog("common1").answers.push_back(Answer::file(list));
    click(editor, "Label7");
    ASSERT_EQ(editor->lines(), built);
    editor->findChild<QListWidget *>("List1")->setCurrentRow(4); // one.mp3
    click(editor, "Label4");
    save();
    const QByteArray expected = "#EXTM3U\r\n#EXTINF:2,\r\n" + songs[0].toUtf8() +
                                "\r\n#EXTINF:3,\r\n" + songs[2].toUtf8() + "\r\n";
    ASSERT_EQ(PlaylistFiles::read(list), expected);
    EXPECT_TRUE(bindings.messages().messages().isEmpty());

    bindings.dialog("CommonDialog1").answers.push_back(Answer::file(list));
    click(&player, "Label1");
    MediaPlayer &mp3p = player.mp3p();
    ASSERT_TRUE(pollUntil([&] { return mp3p.playState() == PlayState::Playing; }, 3000));
    EXPECT_NEAR(mp3p.duration().value_or(-1), 2.0, 0.1);
    ASSERT_TRUE(static_cast<WaitingPlayer &>(mp3p).setPosition(1.5));
    // The lengths seen while it plays: 2 s, then 3 s; the removed 1 s song
    // never plays.
    QList<double> seen;
    ASSERT_TRUE(pollUntil(
        [&] {
            const double length = mp3p.duration().value_or(-1);
            if (seen.isEmpty() || std::abs(seen.last() - length) > 0.1)
                seen << length;
            return std::abs(length - 3.0) < 0.1;
        },
        4000));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_NEAR(seen.at(0), 2.0, 0.1);
    EXPECT_EQ(mp3p.playState(), PlayState::Playing);
    mp3p.stop();
}
