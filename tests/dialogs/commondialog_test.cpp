/*
 * Checks how a common dialog turns its settings into a shown dialog, and the answer back into a
 * file name or colour. Some tests use fake bindings, which take scripted answers and record what
 * each show was given. The others drive a real QFileDialog. Its show call blocks until the dialog
 * closes, so a polling timer must be set up first; its callback runs inside the modal loop, reads
 * the dialog, types a name and accepts or rejects. What the callback captured is checked after the
 * show returns.
 */
#include "fakedialogbindings.h"
#include "findcontrol.h"
#include "qtcommondialog.h"
#include "qtprint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(CommonDialogFilter, TurnsBarSeparatedTextIntoQtNameFilters) {
    // The text alternates between a caption and its patterns. "Mpeg 2 and 3 Files|*.mp3; *.mp2"
    // becomes "Mpeg 2 and 3 Files (*.mp3 *.mp2)", with the semicolon turned into a space. A bar at
    // the end adds no empty filter, and an empty text gives an empty list.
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
    // Each show uses up the next answer, so the list must match the order of the shows below.
    fake.dialog("d").answers = {FakeCommonDialog::Answer::file("/music/a.mp3"),
                                FakeCommonDialog::Answer::cancel(),
                                FakeCommonDialog::Answer::cancel()};
    EXPECT_TRUE(dialog->ShowOpen());
    EXPECT_EQ(dialog->FileName(), "/music/a.mp3");
    EXPECT_FALSE(dialog->lastShowCancelled());

    EXPECT_TRUE(dialog->ShowOpen()); // cancel with CancelError off returns normally
    // As the show returned true here as well, this flag is what tells a cancel from a choice.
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
    // CancelError is off, so all three shows return true whether cancelled or not, and the colour
    // alone shows the outcome.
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
    // Call this before the blocking show. The timer and the clock are on the heap because this
    // function returns long before the callback needs them; the callback frees both, and holds its
    // own copy of `act`.
    auto *poll = new QTimer;
    auto *started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        // Null while nothing modal is open, and also when the modal widget is not a file dialog.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            act(dialog);
        } else if (started->elapsed() < 5000) {
            // Leaves the timer running, so the next tick looks again.
            return;
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "no file dialog came up";
            // Closing the dialog ends its modal loop, which lets the blocked show return and the
            // test go on to fail.
            other->close();
        }
        poll->stop();
        // The timer is still sending its signal here, so it must not be deleted on the spot.
        poll->deleteLater();
        delete started;
    });
    poll->start(10);
}

} // namespace

namespace {
// Types the name into the dialog's name box, as a user does: selectFile()
// would leave the box alone once it has the focus, which a dialog shown
// before in the same process gives it at once.
void typeName(QFileDialog *d, const QString &name) {
    // The box is found by its English label, so this works on Qt's own dialog in English and not
    // on a native one. A failed assertion ends just this function; the caller carries on with its
    // accept.
    auto *box = findByAccessibleName<QLineEdit>(d, QAccessible::EditableText, "File name:");
    ASSERT_NE(box, nullptr);
    box->setText(name);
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
        // value(0) gives an empty string when nothing is selected, where indexing the list would
        // be invalid.
        offered = d->selectedFiles().value(0);
        typeName(d, typed);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta object.
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_TRUE(dialog.ShowSave());
    EXPECT_EQ(filters, (QStringList{"Kovra Skin Files (*.kvs)", "Playlist Files (*.m3u)"}));
    EXPECT_EQ(selectedFilter, "Kovra Skin Files (*.kvs)");
    EXPECT_EQ(offered, dir.filePath("offered.kvs"));
    EXPECT_FALSE(dialog.lastShowCancelled());
    EXPECT_EQ(dialog.FileName(), typed); // no ".kvs" added without DefaultExt
}

TEST(QtCommonDialogFile, SaveGivesANameWithoutExtensionTheSelectedFiltersOne) {
    QTemporaryDir dir;
    const QString filter = "Kovra Skin Files|*.kvs|Playlist Files|*.m3u|All Files|*";
    // The selected filter's extension comes before DefaultExt: "sunset" under the playlist filter
    // is saved as "sunset.m3u" although DefaultExt is "kvs". DefaultExt fills in when the filter
    // names none. A name with an extension stays as typed, even one that matches no filter, such
    // as "my.mix".
    struct Case {
        QString typed;
        QString selectFilter; // empty: the first, as the dialog opens
        QString saved;
    } cases[] = {
        {"My Mix", "", "My Mix.kvs"},
        {"sunset", "Playlist Files (*.m3u)", "sunset.m3u"},
        {"sunset", "All Files (*)", "sunset.kvs"}, // a filter without one: DefaultExt
        {"my.mix", "", "my.mix"},                  // any extension is kept
        {"Loud.KVS", "", "Loud.KVS"},
        {"old.m3u", "", "old.m3u"},
    };
    QtCommonDialog dialog(nullptr);
    dialog.setFilter(filter);
    dialog.setDefaultExt("kvs");
    for (const Case &c : cases) {
        whenFileDialogShown([&](QFileDialog *d) {
            if (!c.selectFilter.isEmpty()) {
                d->selectNameFilter(c.selectFilter);
                // As a pick in the filter box tells it.
                emit d->filterSelected(c.selectFilter);
            }
            typeName(d, dir.filePath(c.typed));
            QMetaObject::invokeMethod(d, "accept");
        });
        EXPECT_TRUE(dialog.ShowSave()) << c.typed.toStdString();
        EXPECT_EQ(dialog.FileName(), dir.filePath(c.saved)) << c.typed.toStdString();
    }
    // An open never adds one: the name is what exists.
    QFile plain(dir.filePath("plain"));
    // The file has to exist, or the open dialog would not accept its name. The same dialog object
    // is used, with DefaultExt still "kvs", so a suffix added by mistake would show.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    whenFileDialogShown([&](QFileDialog *d) {
        typeName(d, dir.filePath("plain"));
        QMetaObject::invokeMethod(d, "accept");
    });
    EXPECT_TRUE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), dir.filePath("plain"));
}

TEST(QtCommonDialogFile, StartsInInitDirWhenTheFileNameNamesNoFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("skins"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
    // A folder in the offered name wins over InitDir: "elsewhere/last.kvs" starts in "elsewhere"
    // although InitDir is "skins". A bare name such as "untitled.m3u" leaves the choice to
    // InitDir, and an InitDir that does not exist is passed over.
    struct Case {
        QString offered;
        QString initDir;
        QString startsIn;
    } cases[] = {
        {"", dir.filePath("skins"), dir.filePath("skins")},
        {"untitled.m3u", dir.filePath("skins"), dir.filePath("skins")},
        {dir.filePath("elsewhere/last.kvs"), dir.filePath("skins"), dir.filePath("elsewhere")},
        {"", dir.filePath("gone"), ""}, // not there: wherever the dialog starts itself
    };
    for (const Case &c : cases) {
        // A new dialog for each case, so nothing set for one carries over to the next.
        QtCommonDialog dialog(nullptr);
        dialog.setFileName(c.offered);
        dialog.setInitDir(c.initDir);
        QString shown;
        whenFileDialogShown([&](QFileDialog *d) {
            shown = d->directory().absolutePath();
            d->reject();
        });
        dialog.ShowOpen();
        // Where the dialog starts by itself depends on the machine, so the test asks just for an
        // existing folder other than the missing one.
        if (c.startsIn.isEmpty())
            EXPECT_TRUE(QFileInfo(shown).isDir() && shown != c.initDir) << shown;
        else
            EXPECT_EQ(shown, c.startsIn) << c.offered << " " << c.initDir;
    }
}

TEST(CommonDialogFilter, TheSuffixAFilterNames) {
    // The suffix comes from the first pattern in the last brackets: "*.mp3 *.mp2" gives "mp3", and
    // "(1999)" in a caption is passed over. A bare wildcard, "*" or "*.*", names no suffix and
    // gives an empty string.
    EXPECT_EQ(FileChoice::filterSuffix("Playlist Files (*.m3u)"), "m3u");
    EXPECT_EQ(FileChoice::filterSuffix("Mpeg 2 and 3 Files (*.mp3 *.mp2)"), "mp3");
    EXPECT_EQ(FileChoice::filterSuffix("Old (1999) Skins (*.kvs)"), "kvs");
    EXPECT_EQ(FileChoice::filterSuffix("All Files (*)"), "");
    EXPECT_EQ(FileChoice::filterSuffix("All Files (*.*)"), "");
}

TEST(CommonDialogFile, DefaultExtAndInitDirReachTheDialogOnlyWhereTheyApply) {
    FakeDialogBindings fake;
    auto dialog = fake.createCommonDialog(nullptr, "d");
    dialog->setDefaultExt("m3u");
    dialog->setInitDir("/skins");
    // No answers are scripted, as the test needs just the record of each show: index 0 is the
    // save, index 1 the open.
    dialog->ShowSave();
    dialog->ShowOpen();
    const auto &shows = fake.dialog("d").shows;
    ASSERT_EQ(shows.size(), 2);
    EXPECT_EQ(shows[0].defaultSuffix, "m3u");
    EXPECT_EQ(shows[1].defaultSuffix, "") << "an open adds nothing";
    EXPECT_EQ(shows[0].initialFolder, "/skins");
    EXPECT_EQ(shows[1].initialFolder, "/skins");
}

TEST(QtCommonDialogFile, RejectedOpenKeepsNameAndFailsOnlyWithCancelError) {
    QTemporaryDir dir;
    QtCommonDialog dialog(nullptr);
    dialog.setFilter("Mpeg 3 Files|*.mp3|");
    dialog.setFileName(dir.filePath("kept.mp3"));
    // Both rounds use the same dialog, so the name has to survive two cancels in a row. The show
    // returns true in the first round and false in the second.
    for (const bool cancelError : {false, true}) {
        dialog.setCancelError(cancelError);
        whenFileDialogShown([](QFileDialog *d) { d->reject(); });
        EXPECT_EQ(dialog.ShowOpen(), !cancelError);
        EXPECT_TRUE(dialog.lastShowCancelled());
        EXPECT_EQ(dialog.FileName(), dir.filePath("kept.mp3"));
    }
}
