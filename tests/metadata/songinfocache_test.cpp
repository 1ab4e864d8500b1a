// The current song's rich tags are read once per file state, and its cover
// lands in the cache folder once, by the hash of its bytes.
#include "songinfocache.h"

#include "fakesonginforeader.h"
#include "testfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs a SongInfoCache on real files with a fake reader that logs the paths it is asked for. The
// cache object is built before SetUp changes the environment, so these tests rely on the cover
// folder being looked up during update, not at construction.
class SongInfoCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(songs.isValid() && cache.isValid());
        // Kept so that TearDown can put it back: the variable belongs to the whole process and
        // would reach later tests.
        m_oldCacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", m_oldCacheHome); }

    QString song(const QString &name, const QByteArray &bytes = "audio") {
        const QString path = songs.filePath(name);
        EXPECT_TRUE(TestFiles::write(path, bytes));
        return path;
    }
    static void setModified(const QString &path, const QDateTime &when) {
        QFile f(path);
        // ReadWrite leaves the content alone, where WriteOnly would empty the file and change its
        // size along with its time.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static SongInfo titled(const QString &title) {
        SongInfo info;
        info.title = title;
        return info;
    }

    QTemporaryDir songs, cache;
    FakeSongInfoReader reader;
    // Holds on to the reader above, which therefore has to be declared first: it is constructed
    // earlier and destroyed later.
    SongInfoCache songInfo{reader};

private:
    QByteArray m_oldCacheHome;
};

// A fixed moment in the past, so a step can set exactly the same time again or one second more.
const QDateTime kYear2001 = QDateTime::fromSecsSinceEpoch(978307200);

} // namespace

TEST_F(SongInfoCacheTest, ReadsAFileOnceWhileItStaysTheSame) {
    const QString a = song("a.flac");
    reader.infos[a] = titled("First");
    for (int tick = 0; tick < 3; ++tick)
        songInfo.update(a);
    EXPECT_EQ(reader.reads, QStringList{a});
    EXPECT_EQ(songInfo.info().title, "First");
    EXPECT_EQ(songInfo.path(), a);
}

TEST_F(SongInfoCacheTest, ReadsAgainWhenPathSizeOrTimeChange) {
    const QString a = song("a.flac"), b = song("b.ogg");
    setModified(a, kYear2001);
    songInfo.update(a);
    // The steps run in order on one cache, and each starts from the state the last one left. Going
    // back to the first file reads it again, so just the latest file is remembered; a removed file
    // is not read at all.
    struct Step {
        const char *what;
        std::function<void()> change;
        QString path;
        bool reads;
    } steps[] = {
        {"same file", [] {}, a, false},
        {"modified later", [&] { setModified(a, kYear2001.addSecs(1)); }, a, true},
        {"same time, longer",
         [&] {
             TestFiles::write(a, "longer audio");
             // Writing has just set the time to now. Putting it back to the previous step's value
             // leaves the size, from 5 to 12 bytes, as the sole difference.
             setModified(a, kYear2001.addSecs(1));
         },
         a, true},
        {"another file", [] {}, b, true},
        {"back to the first", [] {}, a, true},
        {"removed", [&] { QFile::remove(a); }, a, false},
        {"written again", [&] { TestFiles::write(a, "audio"); }, a, true},
    };
    for (const Step &step : steps) {
        // Emptied before the change, so the count below belongs to this step alone.
        reader.reads.clear();
        step.change();
        songInfo.update(step.path);
        EXPECT_EQ(reader.reads.size(), step.reads ? 1 : 0) << step.what;
    }
}

TEST_F(SongInfoCacheTest, NoFileIsUntaggedWithoutAsking) {
    const QString a = song("a.mp3");
    reader.infos[a] = titled("First");
    // Loads a tagged song first, so the checks below also show that its title does not linger.
    songInfo.update(a);
    for (const QString &none : {QString(), songs.filePath("missing.mp3")}) {
        songInfo.update(none);
        EXPECT_TRUE(songInfo.info().isUntagged()) << none.toStdString();
        EXPECT_TRUE(songInfo.coverFile().isEmpty());
    }
    EXPECT_EQ(reader.reads, QStringList{a});
}

TEST_F(SongInfoCacheTest, WritesACoverOnceNamedByItsHash) {
    const QString a = song("a.mp3"), b = song("b.m4a");
    // Two songs with the same picture bytes, and so the same hash and the same cover file.
    for (const QString &path : {a, b}) {
        SongInfo info = titled("Same album");
        info.coverBytes = "front cover";
        info.coverMimeType = "image/jpeg";
        reader.infos[path] = info;
    }
    // SHA-1 of the eleven bytes "front cover".
    const QString expected = cache.path() + "/kovra/4a5187609fa1b289f79d872ce0c8e0eb3d755582.jpg";

    songInfo.update(a);
    EXPECT_EQ(songInfo.coverFile(), expected);
    EXPECT_EQ(TestFiles::read(expected), "front cover");
    EXPECT_TRUE(songInfo.info().coverBytes.isEmpty()) << "the bytes are not kept";
    EXPECT_EQ(songInfo.info().coverMimeType, "image/jpeg");

    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &before), 0);
    songInfo.update(b);
    EXPECT_EQ(songInfo.coverFile(), expected);
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &after), 0);
    // The second song was read on its own, yet the file on disk is still the one made for the
    // first.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written once";
    EXPECT_EQ(TestFiles::read(expected), "front cover");
}

TEST_F(SongInfoCacheTest, ACoverThatCannotBeWrittenLeavesTheTags) {
    // The cache folder's place is taken by a file.
    const QString blocked = song("not-a-folder");
    // No folder can be created beneath a regular file, so storing the cover has to fail. TearDown
    // still restores the value saved before SetUp.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocked));
    const QString a = song("a.flac");
    SongInfo info = titled("Title");
    info.coverBytes = "front cover";
    info.coverMimeType = "image/png";
    reader.infos[a] = info;
    songInfo.update(a);
    // A failed store costs the song its cover file and nothing else.
    EXPECT_TRUE(songInfo.coverFile().isEmpty());
    EXPECT_EQ(songInfo.info().title, "Title");
}
