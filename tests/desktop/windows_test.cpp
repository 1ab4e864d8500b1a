// The desktop's ways into the real windows, on the fake bindings: files
// dropped on the player window and the playlist editor, the player's keys,
// the screen reader's view of the label buttons, and what MPRIS sees.
#include "clicklabel.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "localname.h"
#include "mprisplayer.h"
#include "playerdesktop.h"
#include "playerwindow.h"
#include "playerwindowcontrol.h"
#include "playlisteditor.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace kovra;

namespace {

// Members are destroyed in reverse order, so the desktop layer goes before the control and the
// window it was built on, and the window before the fake bindings it was built with. Keep the
// declarations in this order.
struct WindowsFixture : ::testing::Test {
    QTemporaryDir dir;
    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
    std::unique_ptr<PlayerWindowControl> control;
    std::unique_ptr<PlayerDesktop> desktop;

    void SetUp() override {
        Fonts::install();
        form = std::make_unique<PlayerWindow>(fake);
        // As the program does it: the desktop layer on top of the window.
        control = std::make_unique<PlayerWindowControl>(*form);
        desktop = std::make_unique<PlayerDesktop>(*control, control->desktopWindow());
        // Drops whatever building the window recorded, so a test can compare the whole call list
        // with what its own steps cause.
        fake.player("mediaPlayer").calls.clear();
    }

    // Makes a 200-byte file of plain filler in the temporary folder. The QFile closes when the
    // function returns, so the bytes are on disk before the path is used.
    QString file(const QString &name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(200, 'x'));
        return path;
    }
    // The result is that of the drop event alone; whether the drag entering was accepted is not
    // reported. Both events only point to the mime data, which therefore has to live until the
    // second one is handled.
    static bool drop(QWidget *window, const QStringList &paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        // As the window system sends them: the drag enters, then drops.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
        return event.isAccepted();
    }
    // Sends just the press, straight to the window, so no focus or active window is needed.
    // sendEvent() returns after the handler has run, so expectations can follow at once.
    void key(int k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &event);
    }
};

} // namespace

TEST_F(WindowsFixture, ADropOnThePlayerIsAConfirmedOpenOfThatFile) {
    const QString song = file("dropped song.mp3");
    ASSERT_TRUE(drop(form.get(), {song}));
    EXPECT_EQ(form->currentFile(), song) << "the Open dialog's file name becomes it";
    // The whole list is compared, so the order counts and an extra call fails the test too.
    EXPECT_EQ(fake.player("mediaPlayer").calls,
              (QStringList{"setFileName(" + song + ")", "play()"}));
    EXPECT_TRUE(fake.dialog("openDialog").shows.isEmpty()) << "no dialog is shown";

    // A player that cannot open the file ends the command before play.
    fake.player("mediaPlayer").calls.clear();
    // A refused call is still recorded: the list expected below ends with setFileName, and only
    // the play() after it is missing.
    fake.player("mediaPlayer").fail << "setFileName";
    const QString other = file("broken.wav");
    drop(form.get(), {other});
    EXPECT_EQ(form->currentFile(), other);
    EXPECT_EQ(fake.player("mediaPlayer").calls, QStringList{"setFileName(" + other + ")"});
}

TEST_F(WindowsFixture, ADroppedFileWhoseNameIsNoUtf8Opens) {
    // As a file manager sends it: the name's bytes percent-encoded.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.wav";
    // A lone 0xE9 byte is not valid UTF-8, so the file is made with the system call from raw bytes
    // instead of going through a QString. O_EXCL makes the call fail if the name already exists.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QMimeData mime;
    // fromEncoded() keeps %E9 as that one byte; building the URL from a QString path would encode
    // a character instead.
    mime.setUrls({QUrl::fromEncoded("file://" + QFile::encodeName(dir.path()) + "/caf%E9.wav")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    // The current file is a QString, so the check turns it back into bytes: these must equal the
    // name on disk, 0xE9 included.
    EXPECT_EQ(LocalName::encode(form->currentFile()), name);
    ::unlink(name.constData()); // Qt cannot remove it
}

TEST_F(WindowsFixture, KeysRunTheLabelsHandlers) {
    auto &mediaPlayer = fake.player("mediaPlayer");
    key(Qt::Key_Space);
    EXPECT_EQ(mediaPlayer.calls.filter("play()").size(), 1)
        << mediaPlayer.calls.join(' ').toStdString();
    // The test sets the state itself rather than relying on the earlier play(). With it at
    // Playing, the same key must pause.
    mediaPlayer.playState = PlayState::Playing;
    mediaPlayer.calls.clear();
    key(Qt::Key_Space);
    EXPECT_TRUE(mediaPlayer.calls.contains("pause()")) << mediaPlayer.calls.join(' ').toStdString();
    mediaPlayer.calls.clear();
    key(Qt::Key_S);
    EXPECT_TRUE(mediaPlayer.calls.contains("stop()"));
    EXPECT_TRUE(mediaPlayer.calls.contains("setPosition(0)"))
        << mediaPlayer.calls.join(' ').toStdString();

    // Looked up before the key is pressed, because the accessible name follows the caption and "No
    // Loop" is gone afterwards. The pointer stays good for checking the new text.
    auto *loop = findByAccessibleName<ClickLabel>(form.get(), QAccessible::Button, "No Loop");
    key(Qt::Key_L);
    EXPECT_EQ(loop->text(), "Loop");
    EXPECT_TRUE(mediaPlayer.calls.contains("setPlayCount(9999999)"));

    mediaPlayer.calls.clear();
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    // The bar starts at -5, and the player gets a hundred times its value. Left gives -6, the
    // first Right -5 and the second -4, so the last call is setVolume(-400).
    EXPECT_EQ(mediaPlayer.calls.filter("setVolume").last(), "setVolume(-400)")
        << mediaPlayer.calls.join(' ').toStdString();

    fake.dialog("openDialog").answers = {FakeCommonDialog::Answer::file("/m/a.mp3")};
    key(Qt::Key_O);
    EXPECT_EQ(fake.dialog("openDialog").shows.size(), 1);
    EXPECT_EQ(form->currentFile(), "/m/a.mp3");
}

TEST_F(WindowsFixture, EveryLabelButtonIsAnAccessibleButtonNamedByItsCaption) {
    const QList<ClickLabel *> labels = form->findChildren<ClickLabel *>();
    // The lower bound keeps the loop below from passing just because no labels were found.
    ASSERT_GE(labels.size(), 13);
    for (ClickLabel *label : labels) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button) << label->text().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), label->text()) << label->text().toStdString();
    }
    // The displays are named by what they show, so found by what they are.
    const std::pair<const char *, QWidget *> displays[] = {{"status", form->statusDisplay()},
                                                           {"counter", form->counterDisplay()}};
    for (const auto &[live, label] : displays) {
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(label)->text(QAccessible::Description).isEmpty())
            << live;
    }
}

TEST_F(WindowsFixture, MediaControlsSeeTheCurrentFileAndItsTag) {
    // Used through the MediaControl interface, so the test sees only what a media control client
    // can ask for.
    MediaControl *desktop = control.get();
    EXPECT_TRUE(desktop->track().file.isEmpty());
    EXPECT_TRUE(desktop->track().title.isEmpty()) << "no tag before any file";

    // An ID3v1 tag, as the tag tick reads it from the file.
    const QString song = file("tagged.mp3");
    {
        // The inner block closes the file at its end, so the tag is written out before the window
        // opens the song.
        QFile f(song);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // An ID3v1 tag is the last 128 bytes of a file: 3 for "TAG", 30 for the title, 30 for the
        // artist and 65 for the rest, here left zero. Short names are padded with zero bytes,
        // which must not show up in the title or artist.
        f.write("TAG" + QByteArray("Intro").leftJustified(30, '\0') +
                QByteArray("Band").leftJustified(30, '\0') + QByteArray(65, '\0'));
    }
    fake.player("mediaPlayer").durations[song] = 215.73;
    desktop->openFile(song);
    EXPECT_TRUE(desktop->track().title.isEmpty()) << "no tag before the tag tick read it";
    // Called directly, so the test does not have to wait for a timer.
    form->onTagTick();
    const MediaControl::Track track = desktop->track();
    EXPECT_EQ(track.file, song);
    EXPECT_EQ(track.title, "Intro");
    EXPECT_EQ(track.artist, "Band");
    EXPECT_EQ(track.length, 215.73);
    EXPECT_EQ(desktop->volume(), -5);

    fake.player("mediaPlayer").calls.clear();
    desktop->pause();
    desktop->play();
    desktop->stop();
    // A stop also rewinds, hence four calls for three commands.
    EXPECT_EQ(fake.player("mediaPlayer").calls,
              (QStringList{"pause()", "play()", "stop()", "setPosition(0)"}));
}

// What the player tells of on its own reaches the desktop through the
// control, each time it happens.
TEST_F(WindowsFixture, TheControlTellsOfThePlayersOwnChanges) {
    int told = 0;
    control->setChangeListener([&told] { ++told; });
    MediaPlayer &player = form->mediaPlayer();
    emit player.stateChanged(PlayState::Playing);
    emit player.entryChanged("/m/b.mp3");
    emit player.lengthKnown(12.5);
    emit player.seekableChanged(true);
    // One notice for each of the four signals; none are merged or dropped.
    EXPECT_EQ(told, 4);
    emit player.positionJumped(3.0);
    EXPECT_EQ(told, 4) << "a seek goes out as Seeked, not as a change";
    // The listener holds a reference to the local counter, while the control lives on in the
    // fixture after this body ends. Clearing it also shows that later signals no longer reach it.
    control->setChangeListener({});
    emit player.stateChanged(PlayState::Stopped);
    EXPECT_EQ(told, 4);
}

TEST_F(WindowsFixture, KeysAndMprisNeedNoNamesOfTheWindowsParts) {
    // Renamed parts cannot lose the desktop its way to the commands.
    for (QObject *child : form->findChildren<QObject *>())
        child->setObjectName(QString());
    // Built after the names are cleared, so a lookup by object name here or in the layer would
    // find nothing.
    PlayerWindowControl renamed(*form);
    PlayerDesktop layer(renamed, renamed.desktopWindow());
    desktop.reset(); // only the layer over the renamed window takes keys
    auto &mediaPlayer = fake.player("mediaPlayer");

    key(Qt::Key_Space);
    key(Qt::Key_L);
    EXPECT_EQ(mediaPlayer.calls, (QStringList{"play()", "setPlayCount(9999999)"}));
    mediaPlayer.calls.clear();
    // Declared before the MPRIS object so that it is destroyed after it.
    QObject owner;
    MprisPlayer mpris(renamed, &owner);
    mediaPlayer.playState = PlayState::Playing;
    mpris.PlayPause();
    mpris.Stop();
    EXPECT_EQ(mediaPlayer.calls, (QStringList{"pause()", "stop()", "setPosition(0)"}));

    // The volume keys move the bar one step each and stop at its ends.
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Right);
    // From -5, four presses reach -1, the upper end, and the last two leave it there. The list
    // check below takes just the first four volume calls, so it does not depend on what the
    // presses at the end record.
    EXPECT_EQ(renamed.volume(), -1);
    EXPECT_EQ(
        mediaPlayer.calls.filter("setVolume").mid(0, 4),
        (QStringList{"setVolume(-400)", "setVolume(-300)", "setVolume(-200)", "setVolume(-100)"}));
    key(Qt::Key_Left);
    EXPECT_EQ(renamed.volume(), -2);
    // From -2, 48 presses reach -50, the lower end; the other two must not go past it.
    for (int i = 0; i < 50; ++i)
        key(Qt::Key_Left);
    EXPECT_EQ(renamed.volume(), -50);
}

TEST_F(WindowsFixture, SongsDroppedOnTheEditorAreAddedInOrderUnderTheHeaderRule) {
    PlaylistEditor *editor = form->playlistEditor();
    const QString a = file("a.mp3");
    const QString b = file("b.mp3");
    auto &addsong = fake.player("songMeter");
    addsong.durations[a] = 215.73;
    addsong.durations[b] = 180;

    // A new editor has no header: the message of Add Song, nothing added.
    ASSERT_TRUE(drop(editor, {a, b}));
    // The editor still holds just its starting line, and two dropped files give one message, not
    // one each.
    EXPECT_EQ(editor->lines(), QStringList{"Playlist Pure Text"});
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().first().prompt, "Please Make A New Playlist First");

    editor->newPlaylist(); // New
    drop(editor, {b, a});
    // The songs stand in the order of the drop, b before a, not sorted by name. Lengths are cut to
    // whole seconds, not rounded: 215.73 becomes 215.
    EXPECT_EQ(editor->lines(), (QStringList{"#EXTM3U", "#EXTINF:180,", b, "#EXTINF:215,", a}));
    // Still the one message from the first drop, so adding under a header raises no new one.
    EXPECT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.dialog("songDialog").shows.size(), 0);

    // A song the player cannot open is left out; the others go in.
    addsong.fail << "setFileName";
    const QString c = file("c.mp3");
    drop(editor, {c});
    // Unchanged: the header plus two lines for each of the two songs added before.
    EXPECT_EQ(editor->lines().size(), 5);
}
