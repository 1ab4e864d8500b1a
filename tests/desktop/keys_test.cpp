// The player window's keys, on a window with the labels and the volume
// scroll bar that the keys drive.
#include "clicklabel.h"
#include "fakemediaplayer.h"
#include "playerkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct KeysFixture : ::testing::Test {
    std::shared_ptr<FakeMediaPlayer::State> state = std::make_shared<FakeMediaPlayer::State>();
    FakeMediaPlayer player{state};
    QWidget window;
    QScrollBar *volume = new QScrollBar(Qt::Horizontal, &window);
    QStringList clicks;

    KeysFixture() {
        for (const char *name : {"Label1", "Label2", "Label4", "Label5", "Label8", "Label11"}) {
            auto *label = new ClickLabel(name, &window);
            label->setObjectName(name);
            QObject::connect(label, &ClickLabel::clicked, [this, name] { clicks << name; });
        }
        volume->setObjectName("HScroll1");
        volume->setRange(-50, -1);
        volume->setValue(-5);
        new PlayerKeys(&window, player);
    }

    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }
};

} // namespace

TEST_F(KeysFixture, EachKeyClicksItsLabel) {
    struct Case {
        int key;
        qint32 playState;
        const char *label;
    } cases[] = {
        {Qt::Key_Space, MediaPlayer::Playing, "Label2"}, // pause
        {Qt::Key_Space, MediaPlayer::Paused, "Label4"},  // play goes on
        {Qt::Key_Space, MediaPlayer::Stopped, "Label4"},
        {Qt::Key_Space, MediaPlayer::NoFile, "Label4"},
        {Qt::Key_S, MediaPlayer::Playing, "Label5"},
        {Qt::Key_O, MediaPlayer::NoFile, "Label1"},
        {Qt::Key_L, MediaPlayer::Playing, "Label8"},
    };
    for (const Case &c : cases) {
        clicks.clear();
        state->playState = c.playState;
        press(c.key);
        EXPECT_EQ(clicks, QStringList{c.label}) << c.key << " in state " << c.playState;
    }
}

TEST_F(KeysFixture, ShortcutsWithModifiersAndRepeatsAreLeftAlone) {
    EXPECT_FALSE(press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(press(Qt::Key_O, Qt::AltModifier));
    EXPECT_FALSE(press(Qt::Key_L, Qt::MetaModifier));
    EXPECT_FALSE(press(Qt::Key_X));
    EXPECT_FALSE(press(Qt::Key_Space, Qt::NoModifier, true));
    EXPECT_TRUE(clicks.isEmpty()) << clicks.join(',').toStdString();
    EXPECT_EQ(volume->value(), -5);
    press(Qt::Key_S, Qt::ShiftModifier); // a capital S is still S
    EXPECT_EQ(clicks, QStringList{"Label5"});
}

TEST_F(KeysFixture, ArrowsStepTheVolumeAndStopAtItsEnds) {
    QList<int> sent;
    QObject::connect(volume, &QScrollBar::valueChanged, [&](int v) { sent << v; });
    press(Qt::Key_Left);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(sent, (QList<int>{-6, -5, -4}));
    volume->setValue(-1);
    press(Qt::Key_Right);
    EXPECT_EQ(volume->value(), -1);
    volume->setValue(-50);
    press(Qt::Key_Left);
    EXPECT_EQ(volume->value(), -50);
    EXPECT_TRUE(clicks.isEmpty());
}
