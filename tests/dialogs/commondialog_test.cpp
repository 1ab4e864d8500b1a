#include "fakedialogbindings.h"
#include "qtcommondialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(CommonDialogFilter, TurnsBarSeparatedTextIntoQtNameFilters) {
    struct Case {
        QString filter;
        QStringList expected;
    } cases[] = {
        {"Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; *.rmi|"
         "UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u",
         {"Wave Files (*.wav)", "Mpeg 2 and 3 Files (*.mp3 *.mp2)", "Midi Sequences (*.mid *.rmi)",
          "UNIX Sound Files (*.au *.snd)", "Playlist Files (*.m3u)"}},
        {"Mpeg 3 Files|*.mp3|", {"Mpeg 3 Files (*.mp3)"}},
        {"Kovra Skin Files|*.kvs", {"Kovra Skin Files (*.kvs)"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommonDialog::nameFiltersFromFilter(c.filter), c.expected)
            << c.filter.toStdString();
}

TEST(CommonDialogCancel, KeepsValuesAndFailsOnlyWithCancelError) {
    FakeDialogBindings fake;
    auto dialog = fake.createCommonDialog(nullptr, "d");
    fake.dialog("d").answers = {FakeCommonDialog::Answer::file("/music/a.mp3"),
                                FakeCommonDialog::Answer::cancel(),
                                FakeCommonDialog::Answer::cancel()};
    EXPECT_TRUE(dialog->ShowOpen());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");
    EXPECT_FALSE(dialog->lastShowCancelled());

    EXPECT_TRUE(dialog->ShowOpen()); // cancel with CancelError off returns normally
    EXPECT_TRUE(dialog->lastShowCancelled());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");

    dialog->setCancelError(true);
    EXPECT_FALSE(dialog->ShowSave());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");
    // The second show offered the name the first one chose.
    ASSERT_EQ(fake.dialog("d").shows.size(), 3);
    EXPECT_EQ(fake.dialog("d").shows[1].offeredFileName, "/music/a.mp3");
    EXPECT_EQ(fake.dialog("d").shows[2].kind, "save");
}

TEST(CommonDialogCancel, ColourKeepsPreviousChoice) {
    FakeDialogBindings fake;
    auto dialog = fake.createCommonDialog(nullptr, "backColourDialog");
    fake.dialog("backColourDialog").answers = {FakeCommonDialog::Answer::cancel(),
                                               FakeCommonDialog::Answer::colour(0x0000FF),
                                               FakeCommonDialog::Answer::cancel()};
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0u); // black before any choice
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0x0000FFu);
    EXPECT_TRUE(dialog->ShowColor());
    EXPECT_EQ(dialog->Color(), 0x0000FFu);
}

// The real file dialog, driven from a timer while its modal loop runs.
namespace {

// Runs `act` on the file dialog once it is shown; closes any dialog left
// open after a few seconds so that a failing test cannot hang.
void whenFileDialogShown(const std::function<void(QFileDialog *)> &act) {
    auto *poll = new QTimer;
    auto *started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(dialog);
        } else if (started->elapsed() < 5000) {
            return;
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "no file dialog came up";
            other->close();
        }
        poll->stop();
        poll->deleteLater();
        delete started;
    });
    poll->start(10);
}

} // namespace

TEST(QtCommonDialogFile, SaveOffersFiltersAndNameAndTakesTypedNameAsIs) {
    QTemporaryDir dir;
    QtCommonDialog dialog(nullptr);
    dialog.setFilter("Kovra Skin Files|*.kvs|Playlist Files|*.m3u|");
    dialog.setFileName(dir.filePath("offered.kvs"));
    QStringList filters;
    QString selectedFilter, offered;
    const QString typed = dir.filePath("typed");
    whenFileDialogShown([&](QFileDialog *d) {
        filters = d->nameFilters();
        selectedFilter = d->selectedNameFilter();
        offered = d->selectedFiles().value(0);
        // Typed into the name box, as a user does. selectFile() would leave
        // the box alone once it has the focus, which a dialog shown before
        // in the same process gives it at once.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_TRUE(dialog.ShowSave());
    EXPECT_EQ(filters, (QStringList{"Kovra Skin Files (*.kvs)", "Playlist Files (*.m3u)"}));
    EXPECT_EQ(selectedFilter, "Kovra Skin Files (*.kvs)");
    EXPECT_EQ(offered, dir.filePath("offered.kvs"));
    EXPECT_FALSE(dialog.lastShowCancelled());
    EXPECT_EQ(dialog.FileName(), typed); // no ".kvs" added
}

TEST(QtCommonDialogFile, RejectedOpenKeepsNameAndFailsOnlyWithCancelError) {
    QTemporaryDir dir;
    QtCommonDialog dialog(nullptr);
    dialog.setFilter("Mpeg 3 Files|*.mp3|");
    dialog.setFileName(dir.filePath("kept.mp3"));
    for (const bool cancelError : {false, true}) {
        dialog.setCancelError(cancelError);
        whenFileDialogShown([](QFileDialog *d) { d->reject(); });
        EXPECT_EQ(dialog.ShowOpen(), !cancelError);
        EXPECT_TRUE(dialog.lastShowCancelled());
        EXPECT_EQ(dialog.FileName(), dir.filePath("kept.mp3"));
    }
}
