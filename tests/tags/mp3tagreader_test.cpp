/*
 * Checks a reader that takes a file name through setFilename() and then serves the tag as texts.
 * The setter does the work: it stores the name, starts from empty fields, and reads the tag when
 * the name and the file pass its check. A file without a tag, an unsuitable name or a missing file
 * gives empty fields and still counts as success; a failing read of a file that passed is the
 * error case. The tests collect the getters' results in a Fields value and compare that.
 */
#include "mp3tagreader.h"

#include "tagfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
struct Fields {
    QString title, artist, album, year, comment, genre;
};

// The getters fill Fields by position, so their order must follow the declaration above.
Fields read(Mp3TagReader &r) {
    return {r.Title(), r.Artist(), r.Album(), r.Year(), r.Comment(), r.Genre()};
}

void expectFields(const Fields &got, const Fields &want, const char *what) {
    EXPECT_EQ(got.title, want.title) << what;
    EXPECT_EQ(got.artist, want.artist) << what;
    EXPECT_EQ(got.album, want.album) << what;
    EXPECT_EQ(got.year, want.year) << what;
    EXPECT_EQ(got.comment, want.comment) << what;
    EXPECT_EQ(got.genre, want.genre) << what;
}

// Without a tag the genre is an empty text too, not "0", which is a real code.
const Fields Empty{};
// What TagFiles::tag("Song") gives when the other arguments are left out, so the helper's defaults
// and these texts must change together.
const Fields Usual{"Song", "Artist", "Album", "1999", "Comment", "17"};
} // namespace

TEST(Mp3TagReader, ReadsTheTagOfFilesThatPassTheCheck) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray song = TagFiles::tag("Song");
    // 4 letters and 26 zero bytes fill the title's 30. The case using it puts "TAG" and this
    // title, 33 bytes, before the rest of another tag from offset 33.
    const QByteArray nulTitle = "Song" + QByteArray(26, '\0');
    struct Case {
        const char *what;
        QString name;
        QByteArray bytes;
        Fields want;
    };
    // The name check finds .mp1, .mp2 or .mp3 inside the path too and ignores case: "a.mp3.bak"
    // passes, and so does "clip.wav" in the folder "old.mp3s", but "movie.mp4" does not. Spaces at
    // the ends of the texts are trimmed, while zero bytes and a track number stay in them.
    const Case cases[] = {
        {"exactly one tag", "only.mp3", song, Usual},
        {"tag after audio", "song.mp3", TagFiles::audio(1000) + song, Usual},
        {"127 bytes", "short.mp3", song.right(127), Empty},
        {"lower-case header", "lower.mp3",
         TagFiles::audio(50) + TagFiles::tag("Song", "A", "B", "1", "C", 1, "tag"), Empty},
        {"no tag", "plain.mp3", TagFiles::audio(4000), Empty},
        {"leading spaces", "spaces.mp3", TagFiles::tag("  Song"), Usual},
        {"NUL padding kept",
         "nul.mp3",
         "TAG" + nulTitle + TagFiles::tag("").mid(33),
         {QString::fromLatin1(nulTitle), "Artist", "Album", "1999", "Comment", "17"}},
        {"genre 0",
         "g0.mp3",
         TagFiles::tag("S", "A", "B", "Y", "C", 0),
         {"S", "A", "B", "Y", "C", "0"}},
        {"genre 32",
         "g32.mp3",
         TagFiles::tag("S", "A", "B", "Y", "C", 32),
         {"S", "A", "B", "Y", "C", "32"}},
        {"genre 255",
         "g255.mp3",
         TagFiles::tag("S", "A", "B", "Y", "C", 255),
         {"S", "A", "B", "Y", "C", "255"}},
        {"Latin-1 bytes",
         "latin.mp3",
         TagFiles::tag("\xe9t\xe9\x80", "\xff"),
         {QStringLiteral("\u00e9t\u00e9\u0080"), QStringLiteral("\u00ff"), "Album", "1999",
          "Comment", "17"}},
        {"track byte stays comment",
         "track.mp3",
         TagFiles::tag("S", "A", "B", "Y", QByteArray(28, 'c') + QByteArray("\0\x05", 2)),
         {"S", "A", "B", "Y", QString(28, u'c') + QChar(0) + QChar(5), "17"}},
        {"upper-case extension", "LOUD.MP3", song, Usual},
        {"mixed-case .Mp2", "layer.Mp2", song, Usual},
        {".mp1", "old.mp1", song, Usual},
        {"extension inside the name", "a.mp3.bak", song, Usual},
        {".wav in a folder old.mp3s", "old.mp3s/clip.wav", TagFiles::audio(300) + song, Usual},
        {"hidden file", ".hidden.mp3", song, Usual},
        {".mp4", "movie.mp4", song, Empty},
        {".wav", "clip.wav", song, Empty},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(TagFiles::write(path, c.bytes)) << c.what;
        Mp3TagReader reader;
        QString error;
        // True in the cases that expect empty fields as well: having no tag is an answer, not an
        // error.
        EXPECT_TRUE(reader.setFilename(path, &error)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(reader.Filename(), path) << c.what;
        expectFields(read(reader), c.want, c.what);
    }
}

TEST(Mp3TagReader, NamesThatAreNoRegularFileGiveEmptyFieldsWithoutError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.mp3")).constData(), 0600), 0);
    const QString names[] = {
        QString(),
        dir.filePath("missing.mp3"),
        dir.filePath("x.mp3"),    // a folder
        dir.filePath("pipe.mp3"), // a pipe: must not block either
        QStringLiteral("/dev/null.mp3"),
        dir.filePath("bad") + QChar(0) + ".mp3",
    };
    for (const QString &name : names) {
        Mp3TagReader reader;
        EXPECT_TRUE(reader.setFilename(name)) << name.toStdString();
        EXPECT_EQ(reader.Filename(), name);
        expectFields(read(reader), Empty, "not a file");
    }
}

TEST(Mp3TagReader, EachFilenameWriteStartsFromEmptyFields) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tagged = dir.filePath("a.mp3");
    const QString untagged = dir.filePath("b.mp3");
    ASSERT_TRUE(TagFiles::write(tagged, TagFiles::tag("Song")));
    ASSERT_TRUE(TagFiles::write(untagged, TagFiles::audio(500)));
    Mp3TagReader reader;
    expectFields(read(reader), Empty, "new reader");
    reader.setFilename(tagged);
    expectFields(read(reader), Usual, "first");
    reader.setFilename(untagged);
    expectFields(read(reader), Empty, "second");
    // Read again so that the next name has fields to clear; after the untagged file they were
    // empty already.
    reader.setFilename(tagged);
    reader.setFilename(dir.filePath("gone.wav"));
    EXPECT_EQ(reader.Filename(), dir.filePath("gone.wav"));
    expectFields(read(reader), Empty, "third");
}

TEST(Mp3TagReader, AFailingReadAfterTheCheckIsReportedWithEmptyFields) {
    const QString target = TagFiles::shortReadingFile();
    if (target.isEmpty())
        GTEST_SKIP() << "no file that reads shorter than its size";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath("unreadable.mp3");
    ASSERT_TRUE(QFile::link(target, link));
    Mp3TagReader reader;
    reader.setFilename(dir.filePath("missing.mp3"));
    QString error;
    // The link passes the check, and the read then falls short of the file's size, which is
    // reported rather than passed off as a song without a tag.
    EXPECT_FALSE(reader.setFilename(link, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(reader.Filename(), link);
    expectFields(read(reader), Empty, "failed read");
}

TEST(Mp3TagReader, TrimRemovesOnlySpaces) {
    struct Case {
        QString in, out;
    };
    // Tabs and zero characters stay. In the fourth case the spaces lie between two zero
    // characters, not at an end, so they stay too.
    const Case cases[] = {
        {"  a b  ", "a b"},
        {"    ", ""},
        {"\ta\t", "\ta\t"},
        {QString(QChar(0)) + " a " + QChar(0), QString(QChar(0)) + " a " + QChar(0)},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Mp3TagReader::trimSpaces(c.in), c.out);
}
