// Tags that Kovra writes must read the same with an independent ID3v1
// reader, and tags that reader's library writes must read the same here.
#include "id3module.h"
#include "mp3tagreader.h"
#include "textfield.h"

#include "tagfiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovra;

namespace {
const QString Python = QStringLiteral("/usr/bin/python3");

// Prints title, artist, album, year, comment and genre number, one a line,
// as mutagen's ID3v1 reader sees the file's last 128 bytes.
const char ReadScript[] = R"(
import sys
from mutagen.id3._id3v1 import ParseID3v1
frames = ParseID3v1(open(sys.argv[1], 'rb').read()[-128:])
for key in ('TIT2', 'TPE1', 'TALB', 'TDRC', 'COMM', 'TCON'):
    print(str(frames[key]) if key in frames else '')
)";

// Writes an ID3v1.1 tag (and an ID3v2 tag at the front) from argv. This
// writer leaves the comment empty and puts the track in its last byte.
const char WriteScript[] = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TRCK, TCON
t = ID3()
t.add(TIT2(encoding=0, text=sys.argv[2]))
t.add(TPE1(encoding=0, text=sys.argv[3]))
t.add(TALB(encoding=0, text=sys.argv[4]))
t.add(TDRC(encoding=0, text=sys.argv[5]))
t.add(TRCK(encoding=0, text=sys.argv[6]))
t.add(TCON(encoding=0, text='(' + sys.argv[7] + ')'))
t.save(sys.argv[1], v1=2)
)";

QStringList runPython(const char *script, const QStringList &args) {
    QProcess p;
    p.start(Python, QStringList{"-c", QString::fromUtf8(script)} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python: " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    lines.removeLast();
    return lines;
}

bool mutagenAvailable() {
    return QProcess::execute(Python, {"-c", "import mutagen.id3._id3v1"}) == 0;
}
} // namespace

TEST(TagPeer, TagsKovraWritesReadTheSameWithMutagen) {
    if (!mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("song.mp3");
    // An existing tag with genre 17: the save keeps it.
    ASSERT_TRUE(
        TagFiles::write(path, TagFiles::audio(3000) + TagFiles::tag("Old", "", "", "", "", 17)));
    ASSERT_TRUE(Id3Module::SaveTags(path, QStringLiteral("Caf\u00e9 \u00fcber"), "The Artist",
                                    "An Album", "1987", "A comment"));
    EXPECT_EQ(runPython(ReadScript, {path}),
              (QStringList{QStringLiteral("Caf\u00e9 \u00fcber"), "The Artist", "An Album", "1987",
                           "A comment", "17"}));

    // A new tag on an untagged file gets genre 1.
    const QString fresh = dir.filePath("fresh.mp3");
    ASSERT_TRUE(TagFiles::write(fresh, TagFiles::audio(1000)));
    ASSERT_TRUE(Id3Module::SaveTags(fresh, "T", "A", "B", "2000", "C"));
    EXPECT_EQ(runPython(ReadScript, {fresh}), (QStringList{"T", "A", "B", "2000", "C", "1"}));
}

TEST(TagPeer, TagsMutagenWritesReadTheSameWithKovra) {
    if (!mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("song.mp3");
    ASSERT_TRUE(TagFiles::write(path, TagFiles::audio(2000)));
    runPython(WriteScript, {path, QStringLiteral("Peer \u00e9t\u00e9"), "Peer Artist", "Peer Album",
                            "2004", "5", "42"});
    Mp3TagReader reader;
    ASSERT_TRUE(reader.setFilename(path));
    // mutagen pads with NUL bytes; the reader keeps them, a text box ends
    // before the first.
    EXPECT_EQ(TextField::beforeNul(reader.Title()), QStringLiteral("Peer \u00e9t\u00e9"));
    EXPECT_EQ(TextField::beforeNul(reader.Artist()), "Peer Artist");
    EXPECT_EQ(TextField::beforeNul(reader.Album()), "Peer Album");
    EXPECT_EQ(reader.Year(), "2004");
    // The track number is no field of its own: it stays the comment's last byte.
    EXPECT_EQ(reader.Comment(), QString(29, QChar(0)) + QChar(5));
    EXPECT_EQ(reader.Genre(), "42");
    EXPECT_TRUE(reader.Title().endsWith(QChar(0)));
}
