// The cover store's folder as other programs, a power cut or a long use
// leave it: a link under a cover's name, a cover of the right size but the
// wrong bytes, more covers than it keeps.
#include "coverstore.h"

#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

// Works out the file name the store should choose: the SHA-1 of the content in hex, so equal bytes
// share one file. The ending is fixed because these tests store their covers as image/png.
QString nameOf(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
           ".png";
}

// Marks the file as last used `secondsAgo` seconds ago.
void age(const QString &path, int secondsAgo) {
    // Index 0 is the access time and index 1 the modification time; both get the same past moment,
    // so it does not matter which of them is looked at.
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The members build on one another in the order they stand: folder needs dir, and path needs both
// folder and cover. Moving one up would use a member before it is constructed.
struct CoverStoreTest : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.filePath("cache/kovra");
    const QByteArray cover = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'c');
    QString path = folder + "/" + nameOf(cover);
};

TEST_F(CoverStoreTest, WhatLiesUnderTheNameIsReplacedNeverWrittenThrough) {
    const QString notes = dir.filePath("notes.txt");
    struct Case {
        const char *what;
        // Puts something at path before the store runs. It is called after the folder and the
        // notes have been made anew, so a case sees nothing of the one before.
        std::function<void()> make;
    } cases[] = {
        {"a link to the user's file", [&] { ASSERT_TRUE(QFile::link(notes, path)); }},
        {"a link that leads nowhere",
         [&] { ASSERT_TRUE(QFile::link(dir.filePath("gone"), path)); }},
        {"zeros of the right size, as after a power cut",
         [&] { ASSERT_TRUE(TestFiles::write(path, QByteArray(cover.size(), '\0'))); }},
        {"another picture's bytes",
         [&] { ASSERT_TRUE(TestFiles::write(path, QByteArray(cover.size(), 'x'))); }},
        {"nothing", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(TestFiles::write(notes, "my notes\n"));
        c.make();
        EXPECT_EQ(CoverStore::storeIn(folder, cover, "image/png"), path);
        // Reading path alone would not show this, since a read follows a link: a cover written
        // through the link would come back correct, but out of the user's notes.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(TestFiles::read(path), cover);
        EXPECT_EQ(TestFiles::read(notes), "my notes\n");
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
        // Hidden files are listed too, so a leftover with a leading dot would also be found.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{nameOf(cover)})
            << "a temporary file was left behind";
    }
}

TEST_F(CoverStoreTest, AGoodCoverIsServedAsItIs) {
    ASSERT_EQ(CoverStore::storeIn(folder, cover, "image/png"), path);
    // Moves the cover an hour back, so that a refreshed time stands out clearly from the first
    // write.
    age(path, 3600);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    EXPECT_EQ(CoverStore::storeIn(folder, cover, "image/png"), path);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    // A new file put in the old one's place would have another inode. The time below must have
    // moved by more than 3000 of the 3600 seconds, which leaves ten minutes of slack.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written again";
    EXPECT_GT(after.st_mtim.tv_sec, before.st_mtim.tv_sec + 3000)
        << "serving marks it as used, so it is not the first pruned";
}

TEST_F(CoverStoreTest, TheFolderIsKeptToItsBoundsLeastRecentlyUsedFirst) {
    struct Case {
        const char *what;
        int old;           // covers there before, each older than the last
        qsizetype oldSize; // bytes each
        // With MaxFiles old covers the new one makes MaxFiles + 1, so one must go. Three of 24 MiB
        // make 72 MiB and one goes as well, leaving 48 MiB beside the new cover.
        int kept;          // of them, the newest, left beside the new one
    } cases[] = {
        {"more files than kept", CoverStore::MaxFiles, 10, CoverStore::MaxFiles - 1},
        {"more bytes than kept", 3, 24 << 20, 2},
        {"within both", 20, 1000, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QStringList old;
        for (int i = 0; i < c.old; ++i) {
            QByteArray bytes(c.oldSize, 'o');
            // The number in front gives each cover its own hash and so its own file; with equal
            // bytes they would all land under one name.
            bytes.prepend(QByteArray::number(i) + '-');
            old << folder + "/" + nameOf(bytes);
            ASSERT_TRUE(TestFiles::write(old.last(), bytes));
            // Cover 0 is the oldest at 10000 seconds, and each following one is a second younger.
            age(old.last(), 10000 - i);
        }
        ASSERT_TRUE(TestFiles::write(folder + "/notes.txt", "not a cover"));
        ASSERT_EQ(CoverStore::storeIn(folder, cover, "image/png"), path);
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(QFileInfo::exists(folder + "/notes.txt")) << "only covers are pruned";
        int left = 0;
        for (int i = 0; i < c.old; ++i) {
            const bool there = QFileInfo::exists(old.at(i));
            // The survivors are the highest indexes: with three old covers and two kept, cover 0
            // is gone while 1 and 2 remain.
            EXPECT_EQ(there, i >= c.old - c.kept) << "cover " << i;
            left += there;
        }
        EXPECT_EQ(left, c.kept);
    }
}

} // namespace
