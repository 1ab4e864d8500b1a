// The stream TagLib reads through: what it hands out is bounded by the file
// and by its budget, and only regular files open, without waiting.
#include "boundedfilestream.h"

#include "testfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr unsigned long MiB = 1024 * 1024;

QByteArray asBytes(const TagLib::ByteVector &block) {
    return QByteArray(block.data(), int(block.size()));
}

class BoundedStream : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(BoundedStream, ReadsNoFurtherThanTheFile) {
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content.append(char(i));
    ASSERT_TRUE(TestFiles::write(path("a.mp3"), content));
    auto stream = BoundedFileStream::open(path("a.mp3"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->length(), 100);
    EXPECT_TRUE(stream->readOnly());
    EXPECT_EQ(asBytes(stream->readBlock(1000)), content);
    EXPECT_EQ(stream->tell(), 100);
    EXPECT_EQ(stream->readBlock(10).size(), 0u);
    stream->seek(-10, TagLib::IOStream::End);
    EXPECT_EQ(asBytes(stream->readBlock(4)), content.mid(90, 4));
    // Before the start: refused, the position stays (a parser whose offsets
    // overflowed must not start over).
    stream->seek(-500, TagLib::IOStream::Current);
    EXPECT_EQ(stream->tell(), 94);
    stream->seek(-1);
    EXPECT_EQ(stream->tell(), 94);
    stream->seek(5000); // past the end: nothing there
    EXPECT_EQ(stream->readBlock(10).size(), 0u);
    stream->seek(LONG_MAX);
    stream->seek(LONG_MAX, TagLib::IOStream::Current);
    EXPECT_EQ(stream->readBlock(10).size(), 0u);
    EXPECT_FALSE(stream->overBudget());
    // Writes are refused: the file stays as it was.
    stream->writeBlock(TagLib::ByteVector("xyz", 3));
    stream->truncate(0);
    EXPECT_EQ(TestFiles::read(path("a.mp3")), content);
}

TEST_F(BoundedStream, RefusesWhatGoesPastItsBudget) {
    // 40 MiB, sparse: the size a hostile header may claim and a file may have.
    QFile big(path("big.flac"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(40 * MiB));
    big.close();

    auto whole = BoundedFileStream::open(path("big.flac"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->readBlock(33 * MiB).size(), 0u); // refused whole, not cut
    EXPECT_TRUE(whole->overBudget());
    whole->seek(0);
    EXPECT_EQ(whole->readBlock(16).size(), 0u); // and nothing after that

    // 32 MiB in all, however it is asked for.
    auto pieces = BoundedFileStream::open(path("big.flac"));
    ASSERT_TRUE(pieces);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(pieces->readBlock(MiB).size(), MiB) << i;
    EXPECT_FALSE(pieces->overBudget());
    pieces->seek(0);
    EXPECT_EQ(pieces->readBlock(1).size(), 0u);
    EXPECT_TRUE(pieces->overBudget());
}

TEST_F(BoundedStream, OpensRegularFilesOnly) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ogg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mp3"));
    const QString names[] = {path("pipe.ogg"), // a pipe without a writer: must not wait for one
                             path("folder.mp3"),
                             path("missing.flac"),
                             QStringLiteral("/dev/zero"),
                             QString(),
                             path("nul") + QChar(u'\0') + QStringLiteral(".mp3")};
    for (const QString &name : names) {
        QString error;
        EXPECT_FALSE(BoundedFileStream::open(name, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty()) << name.toStdString();
    }
}

} // namespace
