// The equalizer window on the fakes: every slider reached by Tab and moved
// by the arrows, what a screen reader hears, and each change sent at once.
#include "equalizerwindow.h"
#include "fakebindings.h"
#include "findcontrol.h"
#include "fonts.h"
#include "playerwindow.h"
#include "soundsettings.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace kovra;

namespace {

// SetUp runs before each test body, so the fonts are installed before a window is built.
struct EqualizerWindowTest : ::testing::Test {
    void SetUp() override { Fonts::install(); }
};

// From 1000 Hz the name changes to kHz with at most one decimal: 1889 gives 1.9, and 15011 gives
// 15 without ".0". A gain above zero gets a plus sign; zero has no sign.
TEST_F(EqualizerWindowTest, BandNamesAndSpokenValues) {
    EXPECT_EQ(EqualizerWindow::bandName(29.0), "29 Hz");
    EXPECT_EQ(EqualizerWindow::bandName(947.0), "947 Hz");
    EXPECT_EQ(EqualizerWindow::bandName(1889.0), "1.9 kHz");
    EXPECT_EQ(EqualizerWindow::bandName(15011.0), "15 kHz");
    EXPECT_EQ(EqualizerWindow::spokenValue("1 kHz", 3), "1 kHz, +3 dB");
    EXPECT_EQ(EqualizerWindow::spokenValue("1 kHz", -12), "1 kHz, -12 dB");
    EXPECT_EQ(EqualizerWindow::spokenValue("Pre-amp", 0), "Pre-amp, 0 dB");
}

TEST_F(EqualizerWindowTest, TabReachesEverySliderAndArrowsMoveItLive) {
    FakeBindings fake;
    PlayerWindow form(fake);
    form.show();
    EqualizerWindow *window = form.showEqualizer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // A reference to the fake's live state, so the checks below see each change without asking
    // again.
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");

    QList<QSlider *> sliders{window->preAmpSlider()};
    for (int band = 0; band < AudioFilterSettings::Bands; ++band)
        sliders << window->bandSlider(band);
    // A set, because Tab goes round in a circle and comes back to widgets already seen.
    QSet<QWidget *> reached;
    window->onBox()->setFocus();
    // The count ends the walk, which has no natural end, and leaves room for all sliders and
    // boxes. Each widget is noted before Tab is pressed, so the starting box is included.
    for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QSlider *slider : sliders)
        EXPECT_TRUE(reached.contains(slider)) << spokenName(slider).toStdString();

    QSlider *band5 = window->bandSlider(5);
    band5->setFocus();
    // Three presses of one step each, 1 dB a step, give the +3 checked below in the value, the
    // spoken name and the player.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(band5, Qt::Key_Up);
    EXPECT_EQ(band5->value(), 3);
    EXPECT_EQ(band5->accessibleName(), "947 Hz, +3 dB");
    EXPECT_EQ(player.filters.bandsDb[5], 3) << "sent with each step";
    QTest::keyClick(band5, Qt::Key_Down);
    EXPECT_EQ(player.filters.bandsDb[5], 2);
    EXPECT_FALSE(player.filters.equalizerOn) << "bands set while off are kept, not heard";
    window->onBox()->click();
    EXPECT_TRUE(player.filters.equalizerOn);
    // From +2, thirty steps would reach +32 if nothing stopped the slider at its top.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(band5, Qt::Key_Up);
    EXPECT_EQ(player.filters.bandsDb[5], 12) << "held at +12 dB";

    // Setting the index is enough to reach the player here, unlike the preset box, whose
    // `activated` signal has to be sent by hand.
    window->replayGainBox()->setCurrentIndex(3);
    EXPECT_EQ(player.filters.mode, ReplayGainMode::AlbumInPlaylist);
    EXPECT_EQ(window->replayGainBox()->currentText(),
              "Album in a playlist, track for a single file");
}

// While it is shown the player is asked to let a change be heard soon (at
// some cost in playing CPU); closed, no longer.
TEST_F(EqualizerWindowTest, ShownItAsksForChangesToBeHeardSoon) {
    FakeBindings fake;
    PlayerWindow form(fake);
    form.show();
    // Read before the window is opened, to show that the player window alone does not ask for
    // this.
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    EXPECT_FALSE(player.tuningFilters);
    EqualizerWindow *window = form.showEqualizer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(player.tuningFilters);
    window->close();
    EXPECT_FALSE(player.tuningFilters);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed is gone
    // The old `window` pointer is not used after the deletion; the window shown now comes from a
    // new call.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.showEqualizer()));
    EXPECT_TRUE(player.tuningFilters) << "opened again";
}

TEST_F(EqualizerWindowTest, PresetsSetTheBandsAndFlatClearsThem) {
    FakeBindings fake;
    PlayerWindow form(fake);
    EqualizerWindow *window = form.showEqualizer();
    FakeMediaPlayer::State &player = fake.player("mediaPlayer");
    QComboBox *presets = window->presetBox();
    ASSERT_GT(presets->count(), 5);
    EXPECT_EQ(presets->itemText(0), "Flat");
    // Looked up by its text, so the preset may move in the list; findText gives -1 when it is
    // missing.
    const int rock = presets->findText("Rock");
    ASSERT_GE(rock, 0);
    // Qt sends `activated` only for a choice made by the user, so the test emits it instead of
    // calling setCurrentIndex.
    presets->activated(rock);
    EXPECT_TRUE(player.filters.equalizerOn);
    // Becomes true once one band differs from zero. Without it, a preset that changed nothing
    // would pass the slider comparison with zeros on both sides.
    bool raised = false;
    for (int band = 0; band < AudioFilterSettings::Bands; ++band) {
        // The slider holds whole numbers and the player holds doubles, so this also requires the
        // preset's gains to be whole dB.
        EXPECT_EQ(window->bandSlider(band)->value(), player.filters.bandsDb[size_t(band)]);
        raised = raised || player.filters.bandsDb[size_t(band)] != 0;
    }
    EXPECT_TRUE(raised);
    // Index 0 is "Flat", as checked above.
    presets->activated(0);
    EXPECT_EQ(player.filters.bandsDb, (std::array<double, 10>{}));
    // The stored choice must be cleared along with the player's copy.
    EXPECT_EQ(form.sound().choice().filters.bandsDb, (std::array<double, 10>{}));
}

} // namespace
