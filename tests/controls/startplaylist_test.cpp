// Files from the command line turned into the one name the player opens.
#include "m3uplaylist.h"
#include "startplaylist.h"

#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// ASSERT_EQ leaves only this helper: a failed chmod is recorded as a failure, but the calling test
// runs on.
void chmod(const QString &path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}
// lstat looks at a link itself and not at what it points to. The mask keeps the setuid, setgid and
// sticky bits too, so a match with 0700 means that none of them is set. A failed lstat gives -1,
// which equals no mode.
int mode(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

TEST(StartPlaylist, OneFileIsOpenedAsItIsAndNothingIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("lists");
    EXPECT_EQ(StartPlaylist::target({"/m/a.mp3"}, folder), QString("/m/a.mp3"));
    EXPECT_EQ(StartPlaylist::target({}, folder), std::nullopt);
    // The lists folder must not appear as a side effect, neither for a single file nor for none.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(StartPlaylist, SeveralFilesBecomeAPlaylistThePlayerReadsBackInOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("lists");
    // Names an M3U path line would spoil: a backslash, a leading "#", a
    // line break, a percent sign, letters beyond ASCII.
    const QStringList files{"/m/b.wav",          "/m/back\\slash.mp3",       "/m/#1 hit.mp3",
                            "/m/two\nlines.mid", "/m/100% s\u00fc\u00df.au", "/m/a.mp3"};
    // The names are deliberately unsorted, b.wav first and a.mp3 last, so a list that was sorted
    // on the way would fail the comparison below.
    const std::optional<QString> list = StartPlaylist::target(files, folder);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->startsWith(folder + "/"));
    EXPECT_TRUE(M3uPlaylist::isPlaylistName(*list)) << list->toStdString();
    EXPECT_EQ(M3uPlaylist::read(*list), files);

    // The same files again reuse the list; others get their own.
    EXPECT_EQ(StartPlaylist::target(files, folder), list);
    // Both files are in the first list as well, so the name has to depend on the whole list and
    // not on single entries.
    const std::optional<QString> other = StartPlaylist::target({"/m/a.mp3", "/m/b.wav"}, folder);
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *list);
    EXPECT_EQ(M3uPlaylist::read(*list), files) << "the first list was overwritten";
    EXPECT_EQ(QFile(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST(StartPlaylist, WritesUrisAsGivenAndFilesAsFileUris) {
    EXPECT_EQ(StartPlaylist::playlistText({"/m/a b.mp3", "http://radio.example/x%20y"}),
              "#EXTM3U\nfile:///m/a%20b.mp3\nhttp://radio.example/x%20y\n");
}

// The runtime folder's "kovra" as it may be found: what is not a private
// folder of this user's is neither changed nor written into; the files then
// go into a private folder of Kovra's own making, beside it or in the
// temporary folder.
TEST(StartPlaylist, AFolderNotOursIsLeftAloneAndTheFilesStillPlay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("run/kovra");
    const QString other = dir.filePath("other");
    // Each case builds what lies at the folder's path before the player asks for a list.
    struct Case {
        const char *what;
        std::function<void()> make;
        bool used; // the folder itself takes the list
    } cases[] = {
        {"not there", [] {}, true},
        {"a private folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             chmod(folder, 0700);
         },
         true},
        {"a link to another folder", [&] { ASSERT_TRUE(QFile::link(other, folder)); }, false},
        {"a folder others may enter",
         [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             chmod(folder, 0755);
         },
         false},
        {"a folder of another user",
         [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             chmod(folder, 0700);
             // Giving a folder away takes privileges on Linux, such as root's. The mode is already
             // 0700 here, so the owner is all that differs from the private folder that is
             // accepted.
             ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
         },
         false},
        {"a file", [&] { ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly)); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without the leftovers of the one before. Removing "run" takes the
        // folder, link or file at run/kovra with it, and a link is removed without following it.
        QDir(dir.filePath("run")).removeRecursively();
        QDir(other).removeRecursively();
        for (const QString &f : QDir(dir.path()).entryList({"kovra-*"}, QDir::Dirs))
            QDir(dir.filePath(f)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("run")));
        ASSERT_TRUE(QDir().mkpath(other));
        // The mode is set outright because mkpath's result depends on the umask, and the check
        // after the call compares with exactly 0755.
        chmod(other, 0755);
        // This comes after "run" and "other" exist: neither making a link nor opening a file for
        // writing creates the parent folder.
        c.make();
        const QStringList files{"/m/a.mp3", "/m/b.wav"};
        const std::optional<QString> list = StartPlaylist::target(files, folder);
        ASSERT_TRUE(list);
        EXPECT_EQ(M3uPlaylist::read(*list), files);
        // The slash matters: a list in run/kovra-x/ also starts with "run/kovra", yet it lies
        // beside the folder and not in it.
        EXPECT_EQ(list->startsWith(folder + "/"), c.used) << list->toStdString();
        EXPECT_TRUE(QDir(other).isEmpty()) << "written through the link";
        EXPECT_EQ(mode(other), 0755) << "the other folder was changed";
        // Holds for whichever folder took the list, the given one or the substitute: exactly 0700,
        // and a real folder instead of a link.
        EXPECT_EQ(mode(QFileInfo(*list).absolutePath()), 0700);
        EXPECT_FALSE(QFileInfo(QFileInfo(*list).absolutePath()).isSymLink());
    }
}

TEST(StartPlaylist, AReadOnlyRuntimeFolderStillLetsSeveralFilesPlay) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("run")));
    // mountReadOnly answers with the reason it failed, or with an empty string once the mount is
    // in place. Where mounting is not possible the test is skipped.
    if (const QString why = mountReadOnly(dir.filePath("run")); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QStringList files{"/m/a.mp3", "/m/b.wav"};
    // run/kovra does not exist yet and cannot be created on the read-only mount. A place beside it
    // is ruled out as well, which leaves the temporary folder.
    const std::optional<QString> list = StartPlaylist::target(files, dir.filePath("run/kovra"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->startsWith(QDir::tempPath() + "/kovra-")) << list->toStdString();
    EXPECT_EQ(M3uPlaylist::read(*list), files);
    // This folder lies outside dir, so QTemporaryDir would not clear it away.
    QDir(QFileInfo(*list).absolutePath()).removeRecursively();
    // The mount has to go before dir is destroyed, since a mount point cannot be removed while it
    // is in use.
    unmount(dir.filePath("run"));
}
