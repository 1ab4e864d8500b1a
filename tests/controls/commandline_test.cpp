// `kovra [FILE|URI]...` read into what to do, against a made-up set of files.
#include "commandline.h"

#include "localname.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace kovra;

namespace {

using Action = CommandLine::Action;

// Relative arguments are expected to come out joined to this folder.
const QString here = QDir::currentPath();

// Answers the parser's question whether a path is a file, with no disk involved. It knows only
// full, tidy paths, so "/m/../m/./a.mp3" is found only if the parser cleans the path before it
// asks.
bool madeUpFile(const QString &path) {
    static const QSet<QString> files{"/m/a.mp3",        "/m/b.wav",    "/m/c d.mid",
                                     here + "/rel.mp3", "/m/-dash.au", here + "/a:b.mp3",
                                     here + "/--help"};
    return files.contains(path);
}

} // namespace

// Each row is one command line and all that should be read from it. Help, version and usage rows
// expect no files, even where a good file was named beside the option.
TEST(CommandLine, ReadsFilesUrisAndOptions) {
    struct Case {
        QStringList arguments;
        Action action;
        // Local files are expected as absolute, decoded paths in the order given; a web address is
        // expected exactly as typed, its "%20" included.
        QStringList files;
        // Warnings quote the argument as the user wrote it: "%21" stays "%21" although the file is
        // looked up by its decoded name.
        QStringList warnings;
        // An unknown option gives 2. A missing file is only a warning and leaves this at 0.
        int exitCode;
    } cases[] = {
        {{}, Action::Run, {}, {}, 0},
        {{"/m/a.mp3"}, Action::Run, {"/m/a.mp3"}, {}, 0},
        {{"/m/b.wav", "/m/a.mp3", "/m/c d.mid"},
         Action::Run,
         {"/m/b.wav", "/m/a.mp3", "/m/c d.mid"},
         {},
         0},
        {{"rel.mp3"}, Action::Run, {here + "/rel.mp3"}, {}, 0},
        {{"/m/../m/./a.mp3"}, Action::Run, {"/m/a.mp3"}, {}, 0},
        // file:// URIs are local files, percent-decoded; other schemes go on.
        {{"file:///m/c%20d.mid"}, Action::Run, {"/m/c d.mid"}, {}, 0},
        {{"file:/m/a.mp3"}, Action::Run, {"/m/a.mp3"}, {}, 0},
        {{"http://radio.example/live%20now.mp3"},
         Action::Run,
         {"http://radio.example/live%20now.mp3"},
         {},
         0},
        {{"a:b.mp3"}, Action::Run, {here + "/a:b.mp3"}, {}, 0},
        // A missing file is named and left out; the others still open.
        {{"/m/gone.mp3"}, Action::Run, {}, {"kovra: no such file: /m/gone.mp3"}, 0},
        {{"/m/a.mp3", "/m/gone.mp3", "/m/b.wav"},
         Action::Run,
         {"/m/a.mp3", "/m/b.wav"},
         {"kovra: no such file: /m/gone.mp3"},
         0},
        {{"file:///m/gone%21.mp3"},
         Action::Run,
         {},
         {"kovra: no such file: file:///m/gone%21.mp3"},
         0},
        {{"-"}, Action::Run, {}, {"kovra: no such file: -"}, 0},
        {{"--help"}, Action::Help, {}, {}, 0},
        {{"-h"}, Action::Help, {}, {}, 0},
        {{"/m/a.mp3", "--help"}, Action::Help, {}, {}, 0},
        {{"--version"}, Action::Version, {}, {}, 0},
        {{"--bogus"}, Action::Usage, {}, {}, 2},
        {{"-x"}, Action::Usage, {}, {}, 2},
        {{"/m/a.mp3", "--verbose"}, Action::Usage, {}, {}, 2},
        // "--" ends the options: what follows is a file, even "--help".
        {{"--", "--help", "/m/-dash.au"}, Action::Run, {here + "/--help", "/m/-dash.au"}, {}, 0},
        {{"--", "--"}, Action::Run, {}, {"kovra: no such file: --"}, 0},
        {{"/m/-dash.au", "--", "--version"},
         Action::Run,
         {"/m/-dash.au"},
         {"kovra: no such file: --version"},
         0},
    };
    for (const Case &c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments, madeUpFile);
        // The joined arguments tell the rows apart in a failure message; the row without arguments
        // shows an empty name.
        const QString name = c.arguments.join(' ');
        EXPECT_EQ(line.action(), c.action) << name.toStdString();
        EXPECT_EQ(line.files(), c.files) << name.toStdString();
        EXPECT_EQ(line.warnings(), c.warnings) << name.toStdString();
        EXPECT_EQ(line.exitCode(), c.exitCode) << name.toStdString();
    }
}

TEST(CommandLine, PrintsUsageHelpAndVersion) {
    const CommandLine help = CommandLine::parse({"--help"}, madeUpFile);
    EXPECT_TRUE(help.output().startsWith("Usage: kovra [FILE|URI]...\n"));
    EXPECT_TRUE(help.output().contains("--version"));
    EXPECT_EQ(CommandLine::parse({"--version"}, madeUpFile).output(), "Kovra 2.2b\n");
    // The good file comes first to show that a later unknown option still wins.
    const CommandLine wrong = CommandLine::parse({"/m/a.mp3", "--bogus"}, madeUpFile);
    // The complaint must be the first line, with the usage text somewhere after it.
    EXPECT_TRUE(wrong.output().startsWith("kovra: unknown option --bogus\n"))
        << wrong.output().toStdString();
    EXPECT_TRUE(wrong.output().contains("Usage: kovra [FILE|URI]..."));
}

// Calls parse without a checker, so its default one looks at the real disk.
TEST(CommandLine, TakesRealFilesButNotFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString song = dir.filePath("song.mp3");
    QFile file(song);
    // Opening for writing creates the file. It stays empty, which is enough because parse is asked
    // only about names here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder exists, yet it is expected to be reported like a missing file.
    const CommandLine line = CommandLine::parse({song, dir.path()});
    EXPECT_EQ(line.files(), QStringList{song});
    EXPECT_EQ(line.warnings(), QStringList{"kovra: no such file: " + dir.path()});
}

// Names as the file system holds them, given as bytes or as the URIs file
// managers send; every form names the same file.
TEST(CommandLine, TakesNamesThatAreNoUtf8AndLocalhostUris) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The names are built as bytes from here on, since one of them has no valid UTF-8 form.
    const QByteArray folder = QFile::encodeName(dir.path());
    // The byte E9 would begin a longer UTF-8 sequence, but a dot follows it, so the name is not
    // valid UTF-8.
    const QByteArray latin1 = folder + "/caf\xe9.wav";
    const QByteArray good = folder + "/good.wav";
    for (const QByteArray &name : {latin1, good}) {
        // The system call takes the bytes as they are. O_EXCL makes it fail if the file is already
        // there, so both files are new.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    struct Case {
        QByteArray argument;
        QByteArray file;
    } cases[] = {
        {latin1, latin1},
        {"file://" + folder + "/caf%E9.wav", latin1},
        {"file://localhost" + folder + "/caf%E9.wav", latin1},
        {"file://localhost" + folder + "/good.wav", good},
        {"file:///" + folder.mid(1) + "/good.wav", good},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // The bytes are decoded to a QString for the parser and encoded again for the comparison,
        // so a byte lost on the way shows up.
        const CommandLine line = CommandLine::parse({LocalName::decode(c.argument)});
        EXPECT_TRUE(line.warnings().isEmpty()) << line.warnings().join(' ').toStdString();
        EXPECT_FALSE(line.missingFiles());
        // An ASSERT, because first() below must not be called on an empty list.
        ASSERT_EQ(line.files().size(), 1);
        EXPECT_EQ(LocalName::encode(line.files().first()), c.file);
    }
    // The same kind of name without a file behind it: the odd byte must also survive into the
    // warning.
    const CommandLine gone = CommandLine::parse({LocalName::decode(folder + "/gon\xe9.wav")});
    EXPECT_TRUE(gone.missingFiles());
    // value(0) gives an empty string when there is no warning, so the comparison fails instead of
    // reading past the list.
    EXPECT_EQ(LocalName::encode(gone.warnings().value(0)),
              "kovra: no such file: " + folder + "/gon\xe9.wav");
    ::unlink(latin1.constData()); // Qt cannot remove it
}
