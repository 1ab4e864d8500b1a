/*
 * Checks writing an ID3v1 tag to the end of a file, mostly by comparing the bytes before and
 * after. WriteId3Tag() takes a ready body of 125 bytes: it appends "TAG" and the body when the
 * last 128 bytes are no tag, and otherwise replaces the 125 bytes behind the header. SaveTags()
 * starts from typed texts and carries over the genre and track number of an existing tag. The
 * failure tests ask for a reason, a log entry or an unchanged file.
 */
#include "id3module.h"

#include "logcapture.h"
#include "tagfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const Id3TagBody Body =
    Id3TagBody::fromTexts("New title", "New artist", "New album", "2024", "New comment", 9);
} // namespace

TEST(WriteId3Tag, AppendsToFilesWithoutTag) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        QByteArray before;
    };
    // The last 128 bytes must begin with a capital "TAG" to count as a tag. In the last case the
    // file is 129 bytes long, so that stretch begins with "AG" and a new tag goes behind the old
    // one.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"one byte", "x"},
        {"127 bytes that end like a tag", TagFiles::tag("Song").right(127)},
        {"audio", TagFiles::audio(5000)},
        {"lower-case header",
         TagFiles::audio(10) + TagFiles::tag("Song", "", "", "", "", 3, "tag")},
        {"header too early", TagFiles::tag("Song") + "x"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("song.mp3");
        ASSERT_TRUE(TagFiles::write(path, c.before));
        QString error;
        ASSERT_TRUE(Id3Module::WriteId3Tag(path, Body, &error)) << c.what << error.toStdString();
        const QByteArray after = TagFiles::read(path);
        ASSERT_EQ(after.size(), c.before.size() + 128) << c.what;
        EXPECT_EQ(after.left(c.before.size()), c.before) << c.what;
        EXPECT_EQ(after.right(128), "TAG" + Body.toBytes()) << c.what;
    }
}

TEST(WriteId3Tag, OverwritesOnlyTheLast125BytesOfATaggedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With 0 bytes of audio the file is the tag alone: its first 3 bytes stay and the body goes to
    // offset 3.
    for (int audio : {0, 1, 3000}) {
        const QString path = dir.filePath("song.mp3");
        const QByteArray before = TagFiles::audio(audio) + TagFiles::tag("Old", "Old", "Old");
        ASSERT_TRUE(TagFiles::write(path, before));
        ASSERT_TRUE(Id3Module::WriteId3Tag(path, Body));
        const QByteArray after = TagFiles::read(path);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.left(before.size() - 125), before.left(before.size() - 125));
        EXPECT_EQ(after.right(125), Body.toBytes());
    }
}

TEST(SaveTags, CutsPadsAndKeepsTheGenreOfAnExistingTag) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString untagged = dir.filePath("new.mp3");
    const QString tagged = dir.filePath("old.mp3");
    ASSERT_TRUE(TagFiles::write(untagged, TagFiles::audio(700)));
    ASSERT_TRUE(
        TagFiles::write(tagged, TagFiles::audio(700) + TagFiles::tag("Old", "", "", "", "", 17)));
    const QString title31 = QString(30, u't') + u'X';
    for (const QString &path : {untagged, tagged}) {
        QString error;
        // The year is cut to "1999", the null album becomes 30 spaces, and the comment is stored
        // in Latin-1, where the accented letter takes the one byte E9 and the euro sign, having
        // none, turns into "?".
        ASSERT_TRUE(Id3Module::SaveTags(path, title31, "Artist", QString(), "19999",
                                        QStringLiteral("caf\u00e9 \u20ac"), &error))
            << error.toStdString();
        const QByteArray tag = TagFiles::read(path).right(128);
        EXPECT_EQ(tag.mid(3, 30), QByteArray(30, 't'));
        EXPECT_EQ(tag.mid(33, 30), TagFiles::field("Artist", 30));
        EXPECT_EQ(tag.mid(63, 30), QByteArray(30, ' '));
        EXPECT_EQ(tag.mid(93, 4), "1999");
        EXPECT_EQ(tag.mid(97, 30), TagFiles::field("caf\xe9 ?", 30));
    }
    // A new tag gets genre 1, while the existing tag's 17 survives, since SaveTags() takes no
    // genre from the caller.
    EXPECT_EQ(static_cast<quint8>(TagFiles::read(untagged).back()), 1);
    EXPECT_EQ(static_cast<quint8>(TagFiles::read(tagged).back()), 17);
}

TEST(SaveTags, KeepsTheTrackNumberWhileTheCommentLeavesRoomForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A comment of 28 bytes, then a zero and the track number (ID3v1.1).
    auto withTrack = [](const QByteArray &comment, char zero, char track) {
        // 28 + 1 + 1 fills the comment's 30 bytes. In the 128-byte tag the zero lies at offset
        // 125, the track number at 126 and the genre at 127.
        return TagFiles::field(comment, 28) + zero + track;
    };
    const QByteArray track5 = withTrack("Old comment", '\0', 5);
    struct Case {
        const char *what;
        QByteArray oldComment; // empty: a file without a tag
        QString typed;
        QByteArray written; // the comment's 30 bytes afterwards
    };
    // The track number survives if the old tag has a zero byte followed by a nonzero one and the
    // new comment has at most 28 characters. With 29, the last one lands on the zero, and the
    // track byte becomes a space instead of staying behind as a stray character.
    const Case cases[] = {
        {"a short comment", track5, "New", withTrack("New", '\0', 5)},
        {"no comment", track5, "", withTrack("", '\0', 5)},
        {"28 characters", track5, QString(28, u'c'), withTrack(QByteArray(28, 'c'), '\0', 5)},
        {"29 characters overwrite the zero", track5, QString(29, u'c'), QByteArray(29, 'c') + ' '},
        {"30 characters overwrite both", track5, QString(30, u'c'), QByteArray(30, 'c')},
        {"track 255", withTrack("x", '\0', char(255)), "y", withTrack("y", '\0', char(255))},
        {"a zero byte and no track", withTrack("x", '\0', '\0'), "y", TagFiles::field("y", 30)},
        {"no zero before it", withTrack("x", 'z', 5), "y", TagFiles::field("y", 30)},
        {"a new tag", QByteArray(), "y", TagFiles::field("y", 30)},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("song.mp3");
        const QByteArray audio = TagFiles::audio(900);
        // An empty oldComment stands for a file with no tag, which is also why the genre expected
        // below is then 1 and not 12.
        ASSERT_TRUE(TagFiles::write(
            path, c.oldComment.isEmpty()
                      ? audio
                      : audio + TagFiles::tag("Old", "A", "B", "1999", c.oldComment, 12)));
        QString error;
        ASSERT_TRUE(Id3Module::SaveTags(path, "Title", "A", "B", "1999", c.typed, &error))
            << c.what << error.toStdString();
        const QByteArray tag = TagFiles::read(path).right(128);
        EXPECT_EQ(tag.mid(97, 30), c.written) << c.what;
        EXPECT_EQ(tag.mid(3, 30), TagFiles::field("Title", 30)) << c.what;
        EXPECT_EQ(quint8(tag.back()), c.oldComment.isEmpty() ? 1 : 12) << c.what;
    }
}

TEST(WriteId3Tag, ReportsFilesItCannotWriteAndLeavesThemAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mp3"));
    // A plain open of a pipe for writing waits for a reader, and none comes here, so the writer
    // has to turn it down without blocking.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.mp3")).constData(), 0600), 0);
    const QString names[] = {
        QString(),
        dir.filePath("missing.mp3"),
        dir.filePath("folder.mp3"),
        dir.filePath("pipe.mp3"),
        dir.filePath("no/such/dir/a.mp3"),
    };
    for (const QString &name : names) {
        QString error;
        EXPECT_FALSE(Id3Module::WriteId3Tag(name, Body, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty()) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.mp3")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.mp3")).isDir());
}

namespace {
// Runs the writer in a child whose file size limit stops the write after a
// few bytes; returns the child's verdict: 0 when the writer reported the
// failure with a reason, 1 when it claimed success, 2 without a reason.
int writeUnderSizeLimit(const QString &path, rlim_t limit) {
    // The size limit holds for a whole process, so it is set in a child and the test runner can go
    // on writing freely.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // By default this signal kills the process; ignored, it lets the write beyond the limit
        // fail with an error that the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        QString error;
        const bool ok = Id3Module::WriteId3Tag(path, Body, &error);
        ::_exit(ok ? 1 : error.isEmpty() ? 2 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives 100 plus the signal's number, which cannot be mistaken for
    // the verdicts 0 to 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
} // namespace

TEST(WriteId3Tag, ATagThatCannotBeWrittenIsLoggedOnceWithItsFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone.mp3");
    const QString song = dir.filePath("song.mp3");
    ASSERT_TRUE(TestFiles::write(song, QByteArray(300, 'a')));
    LogCapture log;
    QString error;
    ASSERT_FALSE(Id3Module::SaveTags(missing, "t", "a", "b", "1999", "c", &error));
    const QList<LogCapture::Entry> logged = log.of("kovra.tags");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].type, QtWarningMsg);
    EXPECT_TRUE(logged[0].text.contains(missing)) << logged[0].text.toStdString();
    EXPECT_TRUE(logged[0].text.contains(error)) << logged[0].text.toStdString();

    ASSERT_TRUE(Id3Module::SaveTags(song, "t", "a", "b", "1999", "c"));
    EXPECT_EQ(log.of("kovra.tags").size(), 1) << "a tag written says nothing by default";
}

TEST(WriteId3Tag, AWriteThatFailsPartWayLeavesTheFileByteIdentical) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        QByteArray before;
        qint64 limitBelowEnd; // the limit relative to the file's length
    };
    // The limit is the file's length minus the last number. Appending to 4000 bytes: 4000 + 5 =
    // 4005, so 5 of the 128 new bytes fit. Overwriting in 4128 bytes: 4128 - 100 = 4028, and the
    // body starts at 4003, so 25 of its 125 bytes fit.
    const Case cases[] = {
        {"append stops after 5 bytes", TagFiles::audio(4000), -5},
        {"overwrite stops after 25 bytes", TagFiles::audio(4000) + TagFiles::tag("Old"), 100},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("song.mp3");
        ASSERT_TRUE(TagFiles::write(path, c.before));
        const rlim_t limit = static_cast<rlim_t>(c.before.size() - c.limitBelowEnd);
        EXPECT_EQ(writeUnderSizeLimit(path, limit), 0) << c.what;
        // The child has ended by now, so whatever kept or restored the old bytes had to work under
        // the same limit.
        EXPECT_EQ(TagFiles::read(path), c.before) << c.what;
    }
}
