// Files whose tags lie about their sizes, or that are no songs at all: each
// reads as untagged, without a crash and without waiting.
#include "taglibsonginforeader.h"

#include "taggedfiles.h"
#include "testfiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray be32(quint32 value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray le32(quint32 value) {
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

// An ID3v2.4 header stating `size` (sync-safe) and a TIT2 frame saying
// "Hidden" with `frameSize` as its stated size.
QByteArray id3v2(quint32 size, quint32 frameSize) {
    QByteArray out("ID3\x04\x00\x00", 6);
    for (int shift : {21, 14, 7, 0})
        out.append(char((size >> shift) & 0x7F));
    return out + "TIT2" + be32(frameSize) + QByteArray(2, '\0') + QByteArray("\x03Hidden");
}

// The FLAC fixture's STREAMINFO, then a VORBIS_COMMENT block of `body`
// whose header states `stated` bytes.
QByteArray flacWithComment(const QByteArray &body, quint32 stated) {
    const QByteArray flac = TestFiles::read(taggedFile("untagged.flac"));
    QByteArray out = flac.left(42);
    out[4] = char(out[4] & 0x7F); // STREAMINFO is no longer the last block
    out.append(char(0x84));       // the last block: VORBIS_COMMENT
    out.append(be32(stated).mid(1));
    return out + body + flac.mid(42, 4096);
}

QByteArray vorbisComment(quint32 vendorLength, quint32 count, quint32 fieldLength) {
    return le32(vendorLength) + "vendor" + le32(count) + le32(fieldLength) + "TITLE=Hidden";
}

// The tagged Ogg Vorbis fixture with its comment header's vendor length
// (the four bytes after "\x03vorbis") replaced.
QByteArray oggWithVendorLength(quint32 vendorLength) {
    QByteArray ogg = TestFiles::read(taggedFile("tagged.ogg"));
    const qsizetype at = ogg.indexOf(QByteArray("\x03vorbis"));
    if (at < 0)
        return {};
    ogg.replace(at + 7, 4, le32(vendorLength));
    return ogg;
}

// An MP4 box of the given type stating `size`, then `body`.
QByteArray box(const char *type, quint32 size, const QByteArray &body = {}) {
    return be32(size) + type + body;
}

QByteArray noise(int size) {
    QByteArray out(size, '\0');
    quint32 x = 12345;
    for (char &c : out) {
        x = x * 1103515245 + 12345;
        c = char(x >> 24);
    }
    return out;
}

class HostileFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TagLibSongInfoReader reader;

    void expectUntagged(const char *name, const QByteArray &bytes) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(TestFiles::write(path, bytes));
        const SongInfo info = reader.read(path);
        EXPECT_TRUE(info.isUntagged()) << info.title.toStdString();
    }
};

TEST_F(HostileFiles, StatedSizesBeyondTheFile) {
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"truncated-header.mp3", QByteArray("ID3\x04\x00", 5)},
        {"tag-claims-256mb.mp3", id3v2(0x0FFFFFFF, 7) + noise(300)},
        {"frame-claims-2gb.mp3", id3v2(40, 0x7FFFFFFF) + noise(300)},
        {"flac-block-claims-16mb.flac", flacWithComment(vorbisComment(6, 1, 12), 0xFFFFFF)},
        {"flac-vendor-claims-4gb.flac", flacWithComment(vorbisComment(0xFFFFFFF0, 1, 12), 30)},
        {"flac-count-claims-4g.flac", flacWithComment(vorbisComment(6, 0xFFFFFFFF, 12), 30)},
        {"flac-field-claims-2gb.flac", flacWithComment(vorbisComment(6, 1, 0x7FFFFFFF), 30)},
        {"ogg-vendor-claims-4gb.ogg", oggWithVendorLength(0xFFFFFFF0)},
        {"moov-claims-4gb.m4a", box("ftyp", 16, "M4A \0\0\0\0") + box("moov", 0xFFFFFFFF)},
        {"moov-claims-2e63.m4a",
         box("ftyp", 16, "M4A \0\0\0\0") + box("moov", 1, be32(0x7FFFFFFF) + be32(0xFFFFFFFF))},
        {"meta-inside-claims-4gb.m4a",
         box("ftyp", 16, "M4A \0\0\0\0") +
             box("moov", 40, box("udta", 32, box("meta", 0xFFFFFF00, noise(16))))},
    };
    for (const auto &c : cases)
        expectUntagged(c.name, c.bytes);
}

// A tag stating 256 MiB in a file that really has them (sparse): believing
// it would mean reading all of it, and finding the title it starts with.
TEST_F(HostileFiles, ATagTooLargeToReadIsNoTag) {
    const QString path = dir.filePath("huge-tag.mp3");
    ASSERT_TRUE(TestFiles::write(path, id3v2(0x0FFFFFFF, 7)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(300 * 1024 * 1024));
    file.close();
    const SongInfo info = reader.read(path);
    EXPECT_TRUE(info.isUntagged()) << info.title.toStdString();
}

// Inputs that made the fuzzer fail, kept as they were found (crashes/).
TEST_F(HostileFiles, WhatTheFuzzerFound) {
    // An atom of 2^63 - 1 bytes inside a "trak": TagLib's end offset
    // overflows, and a stream that took a seek before the start as the start
    // had the parser read the same atoms over until the stack ran out.
    const QString crash =
        QStringLiteral(KOVRA_SOURCE_DIR "/tests/metadata/crashes/atom-offset-overflow.m4a");
    ASSERT_TRUE(QFileInfo(crash).isFile());
    EXPECT_TRUE(reader.read(crash).isUntagged());
}

TEST_F(HostileFiles, NoSongsAtAll) {
    for (const char *ext : {"mp3", "flac", "ogg", "opus", "m4a", "mid", "bin"}) {
        expectUntagged(qPrintable(QStringLiteral("noise.%1").arg(QLatin1String(ext))),
                       noise(65536));
        const QString empty = dir.filePath(QStringLiteral("empty.%1").arg(QLatin1String(ext)));
        ASSERT_TRUE(TestFiles::write(empty, {}));
        EXPECT_TRUE(reader.read(empty).isUntagged()) << ext;
    }
}

TEST_F(HostileFiles, OnlyRegularFilesAreRead) {
    const QString pipe = dir.filePath("pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.flac"));
    for (const QString &name : {pipe, dir.filePath("folder.flac"), dir.filePath("gone.ogg"),
                                QStringLiteral("/dev/zero"), QString()}) {
        EXPECT_TRUE(reader.read(name).isUntagged()) << name.toStdString();
    }
}

} // namespace
