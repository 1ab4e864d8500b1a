/*
 * Checks the two ways of reading a file under a size limit: read refuses a file larger than the
 * limit, while readHead returns at most that many bytes from its start. Both give an empty
 * optional and an error text when they refuse, and both follow symbolic links to a regular file.
 * The tests work on small files in a temporary folder and compare the bytes or the exact text.
 */
#include "regularfile.h"

#include "qtprint.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(RegularFile, ReadsTheWholeFileOrItsHead) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ten");
    ASSERT_TRUE(TestFiles::write(file, "0123456789"));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    ASSERT_TRUE(TestFiles::write(dir.filePath("empty"), ""));
    const struct {
        const char *name;
        bool head;
        qint64 maxBytes;
        QByteArray bytes;
    } cases[] = {
        {"ten", false, 10, "0123456789"},  // exactly at the cap
        {"link", false, 64, "0123456789"}, // through a symbolic link
        {"empty", false, 0, ""},           {"ten", true, 4, "0123"},
        {"ten", true, 64, "0123456789"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<QByteArray> bytes =
            c.head ? RegularFile::readHead(dir.filePath(c.name), c.maxBytes, &error)
                   : RegularFile::read(dir.filePath(c.name), c.maxBytes, &error);
        // The optional tells success from failure, so an empty file still counts as read.
        ASSERT_TRUE(bytes) << error.toStdString();
        EXPECT_EQ(*bytes, c.bytes);
    }
}

TEST(RegularFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // Nothing ever writes to this pipe, so a reader that waited for the other end would hang the
    // test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null")));
    ASSERT_TRUE(TestFiles::write(dir.filePath("ten"), "0123456789"));
    // 3 MiB against a limit of 2 MiB: the message names such a limit in MiB, and the limit of 9 in
    // bytes.
    ASSERT_TRUE(TestFiles::write(dir.filePath("big"), QByteArray(3 << 20, 'x')));
    const struct {
        QString path;
        qint64 maxBytes;
        QString error;
    } cases[] = {
        {fifo, 64, "it is not a regular file"},
        {dir.filePath("null"), 64, "it is not a regular file"},
        {dir.path(), 64, "Is a directory"},
        {dir.filePath("none"), 64, "No such file or directory"},
        {"", 64, "No such file or directory"},
        {dir.filePath("ten") + QChar(u'\0'), 64, "No such file or directory"},
        {dir.filePath("ten"), 9, "it is larger than 9 bytes"},
        {dir.filePath("big"), 2 << 20, "it is larger than 2 MiB"},
    };
    // The texts are compared exactly, so rewording a refusal means changing this table too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(RegularFile::read(c.path, c.maxBytes, &error));
        EXPECT_EQ(error, c.error);
    }
    // The head of a pipe or a device is refused too.
    QString error;
    EXPECT_FALSE(RegularFile::readHead(fifo, 64, &error));
    EXPECT_EQ(error, "it is not a regular file");
}

} // namespace
