// Every reader of a file the user names, given what is no playlist, skin or
// picture at all (a pipe, a device, a folder, a huge file), and both writers
// on a full disk.
#include "fakebindings.h"
#include "filledpipe.h"
#include "findcontrol.h"
#include "m3uplaylist.h"
#include "pictureloader.h"
#include "playlisteditor.h"
#include "qtprint.h"
#include "skinfileio.h"
#include "testfiles.h"

#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kovra;

using Answer = FakeCommonDialog::Answer;

namespace {

QByteArray bmp() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

const QStringList kept{"#EXTM3U", "#EXTINF:1,kept", "/m/kept.mp3"};

class HostileFiles : public ::testing::Test {
protected:
    // A reader: true when it took the file; *why is what it says when not.
    struct Reader {
        const char *name;
        const char *suffix;
        QByteArray good; // contents it takes
        bool capped;     // refuses a file larger than 64 MiB (rather than reading its head)
        QString refusal; // what it says of <file> for <reason>; "" nothing
        std::function<bool(const QString &path, QString *why)> reads;
    };

    bool editorLoads(const QString &path, QString *why) {
        list()->clear();
        list()->addItems(kept);
        fake.messages().messages().clear();
        fake.dialog("playlistDialog").answers.push_back(Answer::file(path));
        form.load();
        const auto &messages = fake.messages().messages();
        if (!messages.isEmpty())
            *why = messages.size() == 1 ? messages.at(0).prompt : "several messages";
        return messages.isEmpty() && form.lines() != kept;
    }
    QListWidget *list() {
        return findByAccessibleName<QListWidget>(&form, QAccessible::List, "Playlist");
    }

    const QList<Reader> readers{
        {"player's playlist", "m3u", "a.mp3\n", true, "",
         [](const QString &path, QString *) { return M3uPlaylist::read(path).has_value(); }},
        {"editor's Load", "m3u", "#EXTM3U\r\n/m/a.mp3\r\n", true,
         "Cannot load the playlist \"<file>\": <reason>",
         [this](const QString &path, QString *why) { return editorLoads(path, why); }},
        {"skin file", "kvs", "&H0000000&\r\n&H0FFFFFF&\r\nb.bmp\r\n", false, "<reason>",
         [](const QString &path, QString *why) { return SliceSkinText(path, why).has_value(); }},
        {"skin picture", "bmp", bmp(), true, "",
         [](const QString &path, QString *) { return !PictureLoader::loadFile(path).isNull(); }},
    };

    FakeBindings fake;
    PlaylistEditor form{fake};
    QTemporaryDir dir;
};

TEST_F(HostileFiles, EveryReaderTakesOnlyRegularFilesUpToItsCap) {
    ASSERT_TRUE(dir.isValid());
    for (const Reader &r : readers) {
        SCOPED_TRACE(r.name);
        const auto at = [&](const char *kind) {
            return dir.filePath(QString("%1 %2.%3").arg(r.name, kind, r.suffix));
        };
        const struct {
            const char *name;
            QString path;
            QString reason; // empty: the file is taken
        } cases[] = {
            {"pipe", at("pipe"), "it is not a regular file"},
            // /dev/null, not /dev/zero: a reader that took devices would read
            // /dev/zero until memory ran out; the cap has a case of its own.
            {"device", at("device"), "it is not a regular file"},
            {"folder", at("folder"), "Is a directory"},
            {"too large", at("large"), r.capped ? "it is larger than 64 MiB" : ""},
            {"file through a link", at("link"), ""},
        };
        ASSERT_TRUE(QFile::link("/dev/null", cases[1].path));
        ASSERT_TRUE(QDir().mkdir(cases[2].path));
        {
            QFile large(cases[3].path);
            ASSERT_TRUE(large.open(QIODevice::WriteOnly));
            ASSERT_EQ(large.write(r.good), r.good.size());
            ASSERT_TRUE(large.resize((qint64(64) << 20) + 1)); // sparse: takes no room
        }
        ASSERT_TRUE(TestFiles::write(at("good"), r.good));
        ASSERT_TRUE(QFile::link(at("good"), cases[4].path));

        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            std::optional<FilledPipe> pipe;
            if (&c == &cases[0]) {
                pipe.emplace(c.path, r.good);
                ASSERT_TRUE(pipe->ready());
            }
            QString why;
            const bool taken = r.reads(c.path, &why);
            EXPECT_EQ(taken, c.reason.isEmpty()) << why.toStdString();
            if (!taken && !r.refusal.isEmpty()) {
                EXPECT_EQ(
                    why,
                    QString(r.refusal).replace("<file>", c.path).replace("<reason>", c.reason));
            }
        }
    }
}

// A file system of 256 KiB of its own, filled up, with the old files on it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        m_mountPoint = QFile::encodeName(dir.path());
        // In a mount namespace of this test's own, the file system goes with it.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
        if (::mount("tmpfs", m_mountPoint.constData(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
        m_mounted = true;
    }
    void TearDown() override {
        if (m_mounted)
            ::umount2(m_mountPoint.constData(), MNT_DETACH);
    }
    // Writes until the file system has no room left, not even for a byte.
    void fill() {
        const int fd = ::open(QFile::encodeName(dir.filePath("filler")).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) == 1) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    QTemporaryDir dir;

private:
    QByteArray m_mountPoint;
    bool m_mounted = false;
};

// The new contents are small: they fit in the write buffer, so the disk is
// only found full when the buffer is written out.
TEST_F(FullDisk, SavesFailAndKeepTheOldFileWhole) {
    FakeBindings fake;
    PlaylistEditor form(fake);
    findByAccessibleName<QListWidget>(&form, QAccessible::List, "Playlist")->addItem("/m/new.mp3");
    const struct {
        const char *name;
        QByteArray old;
        std::function<QString(const QString &path)> save; // what the user is told
        QString told;                                     // of <file>
    } cases[] = {
        {"list.m3u", "#EXTM3U\r\n#EXTINF:215,Intro\r\n/m/old.mp3\r\n",
         [&](const QString &path) {
             fake.dialog("playlistDialog").answers.push_back(Answer::file(path));
             form.save();
             QStringList prompts;
             for (const FakeMessageBox::Message &m : fake.messages().messages())
                 prompts << m.prompt;
             return prompts.join('\n');
         },
         "Cannot save the playlist \"<file>\": No space left on device"},
        {"old.kvs", "&H0000000&\r\n&H0FFFFFF&\r\nold.bmp\r\n",
         [](const QString &path) {
             QString error;
             return WriteSkinFile(path, "&H00000FF&\r\n&H0000000&\r\nnew.bmp", &error) ? QString()
                                                                                       : error;
         },
         "No space left on device"},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(TestFiles::write(dir.filePath(c.name), c.old));
    fill();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(c.save(path), QString(c.told).replace("<file>", path));
        EXPECT_EQ(TestFiles::read(path), c.old);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "list.m3u", "old.kvs"}));
}

} // namespace
