// Files from the command line turned into the one name the player opens.
#include "m3uplaylist.h"
#include "startplaylist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StartPlaylist, OneFileIsOpenedAsItIsAndNothingIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("lists");
    EXPECT_EQ(StartPlaylist::target({"/m/a.mp3"}, folder), QString("/m/a.mp3"));
    EXPECT_EQ(StartPlaylist::target({}, folder), std::nullopt);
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
    const std::optional<QString> list = StartPlaylist::target(files, folder);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->startsWith(folder + "/"));
    EXPECT_TRUE(M3uPlaylist::isPlaylistName(*list)) << list->toStdString();
    EXPECT_EQ(M3uPlaylist::read(*list), files);

    // The same files again reuse the list; others get their own.
    EXPECT_EQ(StartPlaylist::target(files, folder), list);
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

TEST(StartPlaylist, NoPlaylistWhereNoneCanBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(StartPlaylist::target({"/m/a.mp3", "/m/b.wav"}, dir.filePath("file/lists")),
              std::nullopt);
}
