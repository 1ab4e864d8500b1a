/*
 * Checks how the common dialog translates filters and colours and what it keeps after a cancel.
 * The cancel tests queue answers in a fake found by the dialog's name; each Show call uses up the
 * next one, and the test then reads the kept values. The conversions are static and need no fake.
 */
#include "fakebindings.h"

#include <gtest/gtest.h>

// Captions and patterns alternate between the bars, and "; " between patterns becomes a space. A
// bar at the end adds no empty filter.
TEST(CommonDialogFilter, TurnsBarSeparatedTextIntoQtNameFilters) {
    struct Case {
        QString filter;
        QStringList expected;
    } cases[] = {
        {"Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; *.rmi|"
         "UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u",
         {"Wave Files (*.wav)", "Mpeg 2 and 3 Files (*.mp3 *.mp2)",
          "Midi Sequences (*.mid *.rmi)", "UNIX Sound Files (*.au *.snd)",
          "Playlist Files (*.m3u)"}},
        {"Mpeg 3 Files|*.mp3|", {"Mpeg 3 Files (*.mp3)"}},
        {"Kovra Skin Files|*.kvs", {"Kovra Skin Files (*.kvs)"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommonDialog::nameFiltersFromFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(CommonDialogCancel, KeepsValuesAndFailsOnlyWithCancelError) {
    FakeBindings fake;
    auto dialog = fake.createCommonDialog(nullptr, "d");
    // One answer for each of the three shows below, in order.
    fake.dialog("d").answers = {FakeCommonDialog::Answer::file("/music/a.mp3"),
                                FakeCommonDialog::Answer::cancel(),
                                FakeCommonDialog::Answer::cancel()};
    EXPECT_TRUE(dialog->ShowOpen());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");
    EXPECT_FALSE(dialog->lastShowCancelled());

    EXPECT_TRUE(dialog->ShowOpen()); // cancel with CancelError off returns normally
    EXPECT_TRUE(dialog->lastShowCancelled());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");

    // The same cancel now makes the call return false, but the file name still stays.
    dialog->setCancelError(true);
    EXPECT_FALSE(dialog->ShowSave());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");
    // The second show offered the name the first one chose.
    ASSERT_EQ(fake.dialog("d").shows.size(), 3);
    EXPECT_EQ(fake.dialog("d").shows[1].offeredFileName, "/music/a.mp3");
    EXPECT_EQ(fake.dialog("d").shows[2].kind, "save");
}

TEST(CommonDialogCancel, ColourKeepsPreviousChoice) {
    FakeBindings fake;
    auto dialog = fake.createCommonDialog(nullptr, "b");
    // A cancel on both sides of a real choice: the first must leave the default, the last must
    // leave the chosen colour.
    fake.dialog("b").answers = {FakeCommonDialog::Answer::cancel(),
                                FakeCommonDialog::Answer::colour(0x0000FF),
                                FakeCommonDialog::Answer::cancel()};
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0u); // black before any choice
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0x0000FFu);
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0x0000FFu);
}

TEST(CommonDialogColour, ConvertsBetweenBgrAndQtRgb) {
    // Red sits in the low byte here and in the third byte of Qt's value, below an alpha of FF.
    EXPECT_EQ(CommonDialog::rgbFromColor(0x0000FF), 0xFFFF0000u); // red
    EXPECT_EQ(CommonDialog::colorFromRgb(0xFF00FF00), 0x0000FF00u);
    // 0x123456 passes through 0xFF563412 and comes back with the alpha dropped.
    EXPECT_EQ(CommonDialog::colorFromRgb(CommonDialog::rgbFromColor(0x123456)), 0x123456u);
}
