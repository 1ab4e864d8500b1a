// The file dialogs through the desktop portal (a fake one on a bus of the
// test's own) and the routes around it: the picker when the portal has no
// file chooser, and the picker's command line.
#include "desktopcommondialog.h"
#include "fakeportal.h"
#include "pickerprocess.h"
#include "privatebus.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Label and pattern list alternate between the bars, and the order counts: the open test expects
// the first pair as the current filter. The patterns have a space after each semicolon, which the
// expected portal filters do not.
const QString MusicFilter =
    "Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; *.rmi|"
    "UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u";

// Members are destroyed in reverse order, so the fake portal goes while the bus it is connected to
// still runs. Keep m_bus declared first.
class PortalDialog : public ::testing::Test {
protected:
    // The portal must be on the bus before a test makes its dialog. A failed ASSERT here keeps the
    // test body from running, so the tests may use m_portal without a check.
    void SetUp() override {
        ASSERT_TRUE(m_bus.isValid()) << "no dbus-daemon";
        ASSERT_TRUE(m_dir.isValid());
        m_portal = std::make_unique<FakePortal>(m_bus.connect("portal"));
        ASSERT_TRUE(m_portal->registered());
    }
    // The dialog gets its own connection, apart from the portal's, so a request really crosses the
    // bus. The connection name is fixed, and each test here calls this once.
    DesktopCommonDialog dialog(const QString &picker = QString()) {
        return DesktopCommonDialog(nullptr, m_bus.connect("client"), picker);
    }
    QString uri(const QString &name) const {
        return QUrl::fromLocalFile(m_dir.filePath(name)).toString();
    }
    // A stand-in for the picker program that prints `out` and exits with
    // `code`; it records its arguments beside it.
    QString fakePicker(const QByteArray &out, int code) {
        const QString path = m_dir.filePath("picker");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments land in "picker.args", one to a line, an empty one as an empty line. `out`
        // is the format string of the shell's printf: a backslash and n in it become a line end,
        // and it must hold no single quote and no stray percent sign.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
                     "printf '" +
                     out + "'\nexit " + QByteArray::number(code) + "\n");
        // The text must be written out and the write handle closed before the script is run, as a
        // file still open for writing cannot be executed.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Gives an empty list when the picker never ran, so a comparison with the expected arguments
    // fails plainly. An argument with a line end in it would come back as two.
    QStringList pickerArguments() {
        QFile args(m_dir.filePath("picker.args"));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(args.readAll()).split('\n');
        lines.removeLast(); // after the last line's end
        return lines;
    }

    PrivateBus m_bus;
    QTemporaryDir m_dir;
    std::unique_ptr<FakePortal> m_portal;
};

TEST_F(PortalDialog, OpenOffersFiltersInOrderAndTakesTheChosenFile) {
    auto open = dialog();
    open.setDialogTitle("Open Music File...");
    open.setFilter(MusicFilter);
    // The file is never created: only its folder is expected to reach the portal, as currentFolder
    // below.
    open.setFileName(m_dir.filePath("before.mp3"));
    // One answer for one call: the response code (0 for accepted), the chosen URI and the label of
    // the filter in use, without its patterns.
    m_portal->responses = {{0, uri("chosen.mp3"), "Mpeg 2 and 3 Files"}};
    EXPECT_TRUE(open.ShowOpen());
    EXPECT_FALSE(open.lastShowCancelled());
    EXPECT_EQ(open.FileName(), m_dir.filePath("chosen.mp3"));
    // ASSERT rather than EXPECT, because calls[0] is read next.
    ASSERT_EQ(m_portal->calls.size(), 1);
    const FakePortal::Call &call = m_portal->calls[0];
    EXPECT_EQ(call.method, "OpenFile");
    EXPECT_EQ(call.title, "Open Music File...");
    EXPECT_EQ(call.parentWindow, ""); // no X window on the offscreen platform
    EXPECT_TRUE(call.modal);
    EXPECT_EQ(call.filters, (QStringList{"Wave Files|*.wav", "Mpeg 2 and 3 Files|*.mp3;*.mp2",
                                         "Midi Sequences|*.mid;*.rmi",
                                         "UNIX Sound Files|*.au;*.snd", "Playlist Files|*.m3u"}));
    EXPECT_EQ(call.currentFilter, "Wave Files|*.wav");
    // The portal takes the folder as bytes in the file system's encoding with a closing NUL, so
    // the NUL is part of the expected value.
    EXPECT_EQ(call.currentFolder, QFile::encodeName(m_dir.path()) + '\0');
    EXPECT_EQ(call.currentName, ""); // an open dialog offers no name to type
}

TEST_F(PortalDialog, SaveSuggestsTheNameAndKeepsATypedNameAsTyped) {
    auto save = dialog();
    // With CancelError on, a false result would mean a cancel, so the true below also shows that
    // an accepted save is not taken for one.
    save.setCancelError(true);
    // The closing bar must not make a second, empty filter: the portal is expected to get just
    // one.
    save.setFilter("Playlist Files|*.m3u|");
    save.setFileName("untitled.m3u");
    // The name comes back without an extension although the filter is *.m3u. ShowSave sets no
    // suffix of its own, so "My Mix" must stay as it is.
    m_portal->responses = {{0, uri("My Mix"), "Playlist Files"}};
    EXPECT_TRUE(save.ShowSave());
    EXPECT_EQ(save.FileName(), m_dir.filePath("My Mix"));
    ASSERT_EQ(m_portal->calls.size(), 1);
    EXPECT_EQ(m_portal->calls[0].method, "SaveFile");
    EXPECT_EQ(m_portal->calls[0].currentName, "untitled.m3u");
    EXPECT_EQ(m_portal->calls[0].title, ""); // the portal's own "Save As"
    EXPECT_EQ(m_portal->calls[0].filters, QStringList{"Playlist Files|*.m3u"});
}

// Calls pickFile directly with a FileRequest, since the suffix fields are set there and not
// through the filter and title setters used above.
TEST_F(PortalDialog, ADefaultSuffixIsAddedOnlyToANameWithoutExtension) {
    auto save = dialog();
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.nameFilters = {"Playlist Files (*.m3u)"};
    request.defaultSuffix = "m3u";
    struct Case {
        const char *returned, *expected;
    } cases[] = {{"My Mix", "My Mix.m3u"}, {"mix.m3u", "mix.m3u"}, {"mix.txt", "mix.txt"}};
    // "My Mix" has no extension and gets ".m3u"; "mix.txt" has one and keeps it, though it does
    // not match the filter.
    for (const Case &c : cases) {
        m_portal->responses = {{0, uri(c.returned), "Playlist Files"}};
        const std::optional<FileChoice> choice = save.pickFile(request);
        ASSERT_TRUE(choice) << c.returned;
        EXPECT_EQ(choice->path, m_dir.filePath(c.expected));
        // The portal answered with the bare label; the choice carries the whole entry of
        // nameFilters that the label belongs to.
        EXPECT_EQ(choice->selectedFilter, "Playlist Files (*.m3u)");
    }
    // The selected filter's own extension, as the save dialogs of a skin
    // or a playlist take it.
    FileRequest byFilter = request;
    // Cleared so that an added suffix can come only from the filter.
    byFilter.defaultSuffix.clear();
    byFilter.suffixFromSelectedFilter = true;
    byFilter.nameFilters = {"Playlist Files (*.m3u)", "Kovra Skin Files (*.kvs)", "All (*)"};
    struct FilterCase {
        const char *filter, *expected;
    } filterCases[] = {{"Kovra Skin Files", "sunset.kvs"},
                       {"Playlist Files", "sunset.m3u"},
                       {"All", "sunset"},
                       {"", "sunset.m3u"}}; // the portal did not say: the first
    // "Kovra Skin Files" is matched to the second name filter, whose *.kvs turns "sunset" into
    // "sunset.kvs". "All (*)" has no extension to give, so the name stays bare.
    for (const FilterCase &c : filterCases) {
        m_portal->responses = {{0, uri("sunset"), c.filter}};
        const std::optional<FileChoice> choice = save.pickFile(byFilter);
        ASSERT_TRUE(choice) << c.filter;
        EXPECT_EQ(choice->path, m_dir.filePath(c.expected)) << c.filter;
    }
}

TEST_F(PortalDialog, CancelKeepsTheNameAndFailsOnlyWithCancelError) {
    auto open = dialog();
    open.setFilter("Mpeg 3 Files|*.mp3|");
    open.setFileName(m_dir.filePath("kept.mp3"));
    // The same dialog is shown twice, so the second round also checks that the first cancel left
    // the name alone. Without CancelError a cancel still returns true, and only lastShowCancelled
    // tells it from a choice.
    for (const bool cancelError : {false, true}) {
        open.setCancelError(cancelError);
        m_portal->responses = {{1, {}, {}}};
        EXPECT_EQ(open.ShowOpen(), !cancelError);
        EXPECT_TRUE(open.lastShowCancelled());
        EXPECT_EQ(open.FileName(), m_dir.filePath("kept.mp3"));
    }
    // The portal's answer for a dialog ended otherwise (2) is a cancel too.
    m_portal->responses = {{2, uri("other.mp3"), {}}};
    // CancelError is still on from the loop's last round, hence false. The URI sent along with
    // code 2 must not replace the name.
    EXPECT_FALSE(open.ShowOpen());
    EXPECT_EQ(open.FileName(), m_dir.filePath("kept.mp3"));
}

TEST_F(PortalDialog, WithoutAFileChooserThePickerShowsTheDialog) {
    // The portal stays on the bus but fails its calls, which is what sends the dialog on to the
    // picker.
    m_portal->failCalls = true;
    const QString chosen = m_dir.filePath("from picker.kvs");
    // The picker answers with two lines, the path and then the whole name filter, and exit code 0
    // for a choice. The space in the path must survive the reading.
    auto save = dialog(fakePicker(chosen.toUtf8() + "\\nKovra Skin Files (*.kvs)\\n", 0));
    save.setFilter("Kovra Skin Files|*.kvs");
    save.setFileName(m_dir.filePath("offered.kvs"));
    EXPECT_TRUE(save.ShowSave());
    EXPECT_EQ(save.FileName(), chosen);
    // Options without a value are still passed, with an empty string after them. The offered name
    // goes whole into --name, and --folder stays empty.
    EXPECT_EQ(pickerArguments(),
              (QStringList{"--save", "--title", "", "--filter", "Kovra Skin Files (*.kvs)",
                           "--name", m_dir.filePath("offered.kvs"), "--folder", "",
                           "--suffix", ""}));
}

TEST_F(PortalDialog, APickerCancelIsACancel) {
    m_portal->failCalls = true;
    // No output and exit code 1 stand for a cancel in the picker.
    auto open = dialog(fakePicker("", 1));
    open.setCancelError(true);
    open.setFileName("/kept.mp3");
    EXPECT_FALSE(open.ShowOpen());
    EXPECT_TRUE(open.lastShowCancelled());
    EXPECT_EQ(open.FileName(), "/kept.mp3");
}

TEST(PickerArguments, CarryTheRequestThereAndBack) {
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    // The title holds a space, quotes and the text of a real option. It has to travel as one
    // argument and not be read as --name.
    request.title = "Save --name \"x\"";
    request.nameFilters = {"Playlist Files (*.m3u)", "All (*)"};
    request.offeredFileName = "/tmp/untitled.m3u";
    request.initialFolder = "/tmp/lists";
    request.defaultSuffix = "m3u";
    request.suffixFromSelectedFilter = true;
    quint64 window = 0;
    // What arguments() writes, parseArguments() must read back unchanged, field by field; the
    // window id travels in the same list and returns through the pointer.
    const std::optional<FileRequest> back =
        PickerProcess::parseArguments(PickerProcess::arguments(request, 0x2a00007), &window);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mode, FileRequest::Mode::Save);
    EXPECT_EQ(back->title, request.title);
    EXPECT_EQ(back->nameFilters, request.nameFilters);
    EXPECT_EQ(back->offeredFileName, request.offeredFileName);
    EXPECT_EQ(back->initialFolder, "/tmp/lists");
    EXPECT_EQ(back->defaultSuffix, "m3u");
    EXPECT_TRUE(back->suffixFromSelectedFilter);
    EXPECT_EQ(window, 0x2a00007u);
    // In turn: no arguments, an unknown mode, an option without its value, and an unknown option.
    // Each must give no request at all rather than a partly filled one.
    for (const QStringList &bad :
         {QStringList{}, QStringList{"--view"}, QStringList{"--open", "--title"},
          QStringList{"--open", "--colour", "red"}})
        EXPECT_FALSE(PickerProcess::parseArguments(bad, &window)) << bad.join(' ').toStdString();
}

} // namespace
