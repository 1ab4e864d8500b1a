/*
 * Checks writing a skin to disk and cutting it apart again, against real files in a QTemporaryDir
 * that is removed when its test ends. Text goes out through WriteSkinFile and is read back raw by
 * contents() and, in the round trip, also through SliceSkinText. The failure tests look at the
 * returned value, the error text and, for writes, what remains in the directory.
 */
#include "skinfileio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT returns from this helper alone; the calling test goes on, with the failure
// recorded.
void put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(SkinFileIo, WritesAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dark wood.kvs");
    const QString text = ComposeSkinText(MakeColorLiteral(0x0000FF), MakeColorLiteral(0x80FF00),
                                         PictureNameFromPath("/x/My Skins/dark wööd.gif"));
    ASSERT_TRUE(WriteSkinFile(path, text));
    EXPECT_EQ(contents(path), text.toUtf8() + "\r\n");

    QString error;
    const std::optional<SkinSlices> slices = SliceSkinText(path, &error);
    ASSERT_TRUE(slices) << error.toStdString();
    EXPECT_EQ(ColorFromText(slices->foreground), 0x0000FF);
    EXPECT_EQ(ColorFromText(slices->background), 0x80FF00);
    EXPECT_EQ(slices->pictureName, "dark wööd.gif");
}

TEST(SkinFileIo, ReplacesAnExistingFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kvs");
    // The old file is 500 bytes and the new one 31, so a write without truncation would leave x
    // bytes behind the name.
    put(path, QByteArray(500, 'x'));
    ASSERT_TRUE(WriteSkinFile(path, "&H0000000&\r\n&H0000000&\r\nb.bmp"));
    EXPECT_EQ(contents(path), "&H0000000&\r\n&H0000000&\r\nb.bmp\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.kvs"}); // no leftovers
}

TEST(SkinFileIo, FailedWriteReportsAndTouchesNothing) {
    QTemporaryDir dir;
    const QString existing = dir.filePath("old.kvs");
    put(existing, "old contents");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // A parent that does not exist, a target that is a directory, and a parent that is a plain
    // file.
    const QString paths[] = {
        dir.filePath("missing/new.kvs"),
        dir.filePath("folder"),
        existing + "/new.kvs",
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(WriteSkinFile(path, "&H0000000&\r\n&H0000000&\r\nb.bmp", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(contents(existing), "old contents");
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"folder", "old.kvs"}));
}

TEST(SkinFileIo, UnreadableFilesAreErrors) {
    QTemporaryDir dir;
    put(dir.filePath("short.kvs"), "&H0000000&\r\n");
    const QString paths[] = {dir.filePath("none.kvs"), dir.path(), dir.filePath("short.kvs")};
    for (const QString &path : paths) {
        QString error;
        EXPECT_FALSE(SliceSkinText(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}

TEST(SkinFileIo, ReadsOnlyTheHeadOfAHugeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.kvs");
    // Two lines of 12 bytes come first, so a read that stops at MaxSkinFileBytes leaves that many
    // minus 24 for the name, with no line end to drop.
    put(path, "&H00000FF&\r\n&H0FFFFFF&\r\n" + QByteArray(3 * MaxSkinFileBytes, 'n'));
    const std::optional<SkinSlices> slices = SliceSkinText(path);
    ASSERT_TRUE(slices);
    EXPECT_EQ(ColorFromText(slices->foreground), 0x0000FF);
    EXPECT_EQ(ColorFromText(slices->background), 0xFFFFFF);
    EXPECT_EQ(slices->pictureName.size(), MaxSkinFileBytes - 24);
}
