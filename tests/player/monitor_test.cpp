/*
 * Runs the player window's two display ticks by hand against a fake media player and checks what
 * they write: the counter, its hidden copy and the knob from one, the status text and the caption
 * from the other. A test sets the fake's state, calls the tick and reads the displays. A tick that
 * cannot work out its values leaves the displays alone, so several cases check that an earlier
 * text is still there. The last test sends the player's failure signal and reads the message box.
 */
#include "playerwindow.h"

#include "fakebindings.h"
#include "findcontrol.h"
#include "playbackmonitor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<PlayerWindow>(fake); }
    FakeMediaPlayer::State &player() { return fake.player("mediaPlayer"); }
    // The displays speak what they show, so they are found by what they are;
    // the counter's hidden copy through the window.
    QString counter() const { return qobject_cast<QLabel *>(form->counterDisplay())->text(); }
    QString status() const { return qobject_cast<QLabel *>(form->statusDisplay())->text(); }
    QString counterBuffer() const {
        return qobject_cast<QLabel *>(form->skinPart(SkinPart::CounterBuffer))->text();
    }
    int knobX() const {
        return findByAccessibleName(form.get(), QAccessible::Slider, "Position")->x();
    }

    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
};

struct PositionCase {
    const char *name;
    double position;
    double duration;
    const char *counter;
    // The left edge is 99 + 112 * position / duration, both in whole seconds: 12.7 of 215.3 gives
    // 99 + 112 * 12 / 215 = 105.2512. The widget itself stands at the rounded value.
    float knobLeft;
};

class PositionTick : public MonitorTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTick, MovesTheKnobAndWritesTheCounter) {
    const PositionCase &c = GetParam();
    player().position = c.position;
    player().duration = c.duration;
    form->onPositionTick();
    EXPECT_EQ(counter(), c.counter);
    EXPECT_EQ(counterBuffer(), c.counter);
    EXPECT_NEAR(form->knobLeft(), c.knobLeft, 0.01);
    EXPECT_EQ(knobX(), qRound(c.knobLeft));
}

// A position past the end is not held back: 300 of 200 gives 99 + 168 = 267. With a length of one
// second, 0.9 is cut to 0 and the knob stays at 99.
INSTANTIATE_TEST_SUITE_P(
    Ticks, PositionTick,
    ::testing::Values(PositionCase{"AfterStop", 0.0, 215.3, "0\\215", 99.0f},
                      PositionCase{"Playing", 12.7, 215.3, "12\\215", 105.2512f},
                      PositionCase{"WholeSecond", 30.0, 215.3, "30\\215", 114.6279f},
                      PositionCase{"FractionCut", 30.4, 215.3, "30\\215", 114.6279f},
                      PositionCase{"PastTheEnd", 300.0, 200.0, "300\\200", 267.0f},
                      PositionCase{"OneSecondMedia", 0.9, 1.0, "0\\1", 99.0f},
                      // Nine hours and more keep counting.
                      PositionCase{"LongRecording", 40000.5, 50000.2, "40000\\50000", 188.6f},
                      PositionCase{"VeryLong", 1e9, 2e9, "1000000000\\2000000000", 155.0f}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MonitorTest, PositionTickEndsWhenThereIsNothingToShow) {
    // No tick has written anything yet, so the first values must survive: the text 0 / 0 and the
    // knob at 98, one pixel from the 99 that a tick at position 0 writes. A length of 0.99 is cut
    // to 0 and counts as none.
    struct Case {
        const char *name;
        double position, duration;
        const char *fail;
    } cases[] = {
        {"NoMediaYet", 0, 0, nullptr},
        {"UnderOneSecond", 0.2, 0.99, nullptr},
        {"PositionUnanswered", 5, 100, "position"},
        {"DurationUnanswered", 5, 100, "duration"},
        {"NotANumber", std::nan(""), 100, nullptr},
        {"Infinite", 5, HUGE_VAL, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A failure stays set in the fake until it is cleared, so the one from the case before is
        // removed first.
        player().fail.clear();
        if (c.fail)
            player().fail.insert(c.fail);
        player().position = c.position;
        player().duration = c.duration;
        form->onPositionTick();
        EXPECT_EQ(counter(), "0 / 0");
        EXPECT_EQ(knobX(), 98);
    }
    // The displays keep what the last good tick wrote.
    player().fail.clear();
    player().position = 12.7;
    player().duration = 215.3;
    form->onPositionTick();
    player().duration = 0.5;
    form->onPositionTick();
    EXPECT_EQ(counter(), "12\\215");
    EXPECT_EQ(knobX(), 105);
}

TEST_F(MonitorTest, KnobFollowsTheTrackEndsAsRead) {
    // 112 * 107 / 214 = 56, and 99 + 56 = 155. The next call has the position at the end, so the
    // whole 50 is added: 99 + 50 = 149.
    EXPECT_FLOAT_EQ(*PlaybackMonitor::knobLeft(112.0f, 107, 214), 155.0f);
    // The 104 is fixed: a track moved to start at 0 still adds it.
    EXPECT_FLOAT_EQ(*PlaybackMonitor::knobLeft(50.0f, 10, 10), 149.0f);
    // A length of 0 would divide by zero, so no value comes back at all.
    EXPECT_FALSE(PlaybackMonitor::knobLeft(112.0f, 5, 0).has_value());
    // Cut towards zero, where rounding down would give -1. The next value is one more than a
    // signed 16-bit number can hold and must come through whole.
    EXPECT_EQ(PlaybackMonitor::wholeSeconds(-0.7), 0);
    EXPECT_EQ(PlaybackMonitor::wholeSeconds(32768.0), 32768);
}

struct StatusCase {
    const char *name;
    // A plain number and not a PlayState, so the table can also hold 9, its unknown state.
    qint32 state;
    const char *file;
    const char *status;
    const char *caption;
};

class StatusTick : public MonitorTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTick, WritesStatusAndCaption) {
    const StatusCase &c = GetParam();
    form->openDialog().setFileName(c.file);
    form->songTag().artist = "Artist";
    form->songTag().title = "Title";
    form->songTag().year = "1999";
    player().playState = PlayState(c.state);
    form->onStatusTick();
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(form->windowTitle(), c.caption);
}

// The tag goes into the caption only while playing and only if the name ends in .mp3 in small
// letters: a.MP3 and a name without the dot do not count, a bare .mp3 does. The caption with a
// blank after Kovra is the one from the start, so it proves that the tick wrote nothing.
INSTANTIATE_TEST_SUITE_P(
    States, StatusTick,
    ::testing::Values(
        StatusCase{"NoFile", 6, "", "Status", "Kovra"},
        StatusCase{"Stopped", 0, "/m/a.mp3", "Stopped", "Kovra"},
        StatusCase{"Paused", 1, "/m/a.mp3", "Paused", "Kovra"},
        StatusCase{"PlayingMp3", 2, "/m/a.mp3", "Playing...", "Kovra - Artist - Title - 1999"},
        StatusCase{"UpperCaseMp3", 2, "/m/a.MP3", "Playing...", "Kovra"},
        StatusCase{"Playlist", 2, "/m/list.m3u", "Playing...", "Kovra"},
        StatusCase{"ShortName", 2, "mp3", "Playing...", "Kovra"},
        StatusCase{"BareExtension", 2, ".mp3", "Playing...", "Kovra - Artist - Title - 1999"},
        // Any other state changes nothing.
        StatusCase{"Opening", 3, "/m/a.mp3", "Status", "Kovra "},
        StatusCase{"Unknown", 9, "/m/a.mp3", "Status", "Kovra "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MonitorTest, StatusTickReadsTheTagFieldsEachTime) {
    form->openDialog().setFileName("/m/song.mp3");
    player().playState = PlayState::Playing;
    form->songTag().artist = "";
    form->songTag().title = "";
    form->songTag().year = "";
    form->onStatusTick();
    EXPECT_EQ(form->windowTitle(), "Kovra -  -  - ");
    form->songTag().title = "Song";
    form->onStatusTick();
    EXPECT_EQ(form->windowTitle(), "Kovra -  - Song - ");

    // A play state that cannot be read leaves both as they are.
    player().fail.insert("playState");
    player().playState = PlayState::Stopped;
    form->onStatusTick();
    EXPECT_EQ(status(), "Playing...");
    EXPECT_EQ(form->windowTitle(), "Kovra -  - Song - ");
}

TEST_F(MonitorTest, AStreamShowsBufferingTheStationAndEachTitle) {
    form->openDialog().setFileName("http://radio.invalid/live");
    player().fail.insert("duration"); // a stream has no length
    player().position = 12.7;
    struct Step {
        PlayState state;
        const char *title;
        const char *station;
        const char *status;
        const char *caption;
    };
    // The song title goes before the station and the station before the bare name; stopping drops
    // both, although the fake still reports them. Opening writes Buffering for a stream but
    // changes nothing for a file.
    const Step steps[] = {
        {PlayState::Opening, "", "", "Buffering...", "Kovra"},
        {PlayState::Opening, "", "Kovra Test FM", "Buffering...", "Kovra - Kovra Test FM"},
        {PlayState::Playing, "", "Kovra Test FM", "Playing...", "Kovra - Kovra Test FM"},
        {PlayState::Playing, "Test Artist - First Song", "Kovra Test FM", "Playing...",
         "Kovra - Test Artist - First Song"},
        {PlayState::Playing, "Just A Title", "Kovra Test FM", "Playing...", "Kovra - Just A Title"},
        {PlayState::Stopped, "Just A Title", "Kovra Test FM", "Stopped", "Kovra"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.caption);
        player().playState = step.state;
        player().streamTags = {step.title, step.station};
        form->onStatusTick();
        EXPECT_EQ(status(), step.status);
        EXPECT_EQ(form->windowTitle(), step.caption);
        EXPECT_EQ(form->toolTip(), step.caption);
    }
    // Elapsed seconds with no length; the knob stays at the start.
    form->onPositionTick();
    EXPECT_EQ(counter(), "12");
    // A file whose length cannot be read leaves the knob alone; a stream moves it to 99, the place
    // of position 0.
    EXPECT_EQ(knobX(), 99);
    EXPECT_FLOAT_EQ(form->knobLeft(), 99.0f);
}

TEST_F(MonitorTest, OnlyAStreamThatFailsSaysWhy) {
    emit form->mediaPlayer().openFailed("/m/broken.mp3", "it could not be decoded");
    EXPECT_TRUE(fake.messages().messages().isEmpty()) << "a file fails silently";
    emit form->mediaPlayer().openFailed("http://radio.invalid/live",
                                        "the server answered 404 Not Found");
    ASSERT_EQ(fake.messages().messages().size(), 1);
    EXPECT_EQ(fake.messages().messages().first().prompt,
              "Cannot play \"http://radio.invalid/live\": the server answered 404 Not Found.");
}

} // namespace
