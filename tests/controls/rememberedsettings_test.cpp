// What Kovra keeps between runs, only once asked to: a round trip through
// the file, forgetting, and files it cannot use.
#include "rememberedsettings.h"

#include "filledpipe.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// Nothing creates folder in advance, so a test starts with neither the folder nor the file unless
// it makes them itself. The members are built in the order they stand, so dir must stay before
// folder, and folder before path.
struct RememberedSettingsTest : ::testing::Test {
    QTemporaryDir dir;
    QString folder = dir.filePath("kovra");
    QString path = folder + "/kovra.conf";

    // Opening a file does not create its folder, so mkpath comes first. WriteOnly empties an
    // existing file, so a second call replaces the contents whole. A failed ASSERT here leaves
    // only this helper; the calling test runs on.
    void writeFile(const QByteArray &bytes) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Opening for writing is enough to create an empty file, and the destructor closes it. The
    // result is returned so that the caller can assert on it.
    static bool TestFilesWrite(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly);
    }

    void expectNothingKept(const RememberedSettings &settings) {
        EXPECT_EQ(settings.skinFile(), std::nullopt);
        EXPECT_EQ(settings.volume(), std::nullopt);
        EXPECT_EQ(settings.loop(), std::nullopt);
        EXPECT_EQ(settings.windowPlace(), std::nullopt);
    }

    // The next change writes a clean file holding just what is known.
    void expectRewrittenOnTheNextChange() {
        // Called while the unusable file is still in place. remembering() must be true even though
        // no value could be read, since it rests on the file being there and not on its contents.
        RememberedSettings settings(path);
        EXPECT_TRUE(settings.remembering()) << "the user's yes is the file's being there";
        settings.setVolume(-9);
        // Read while the first object is still alive, so the change must reach the disk within
        // setVolume and not at destruction.
        const RememberedSettings again(path);
        EXPECT_EQ(again.volume(), -9);
        EXPECT_EQ(again.loop(), std::nullopt);
        // Reads the file without the class under test. The list of keys must be exactly volume, so
        // a leftover loop or position from the damaged file would show up here.
        const QSettings file(path, QSettings::IniFormat);
        EXPECT_EQ(file.status(), QSettings::NoError);
        EXPECT_EQ(file.allKeys(), QStringList{"volume"});
    }
};

} // namespace

TEST_F(RememberedSettingsTest, OffByDefaultAndThenNothingIsWritten) {
    RememberedSettings settings(path);
    EXPECT_FALSE(settings.remembering());
    expectNothingKept(settings);
    settings.setSkinFile("/skins/ember.kvs");
    settings.setVolume(-12);
    settings.setLoop(true);
    settings.setWindowPlace({"HDMI-1", {40, 50}});
    // The folder is checked and not only the file, because making the folder early would already
    // leave a trace.
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a file or folder appeared while off";
    EXPECT_FALSE(RememberedSettings(path).remembering());
}

TEST_F(RememberedSettingsTest, WhatIsKeptComesBackAtTheNextStart) {
    {
        RememberedSettings settings(path);
        settings.setRemembering(true);
        // QSettings takes an unquoted comma in an INI file for a list separator, so this name
        // shows that the path returns as one string.
        settings.setSkinFile("/home/u/skins/ember, old.kvs");
        settings.setVolume(-17);
        settings.setLoop(true);
        settings.setWindowPlace({"DP-2", {-40, 300}}); // partly left of its screen
    }
    RememberedSettings next(path);
    EXPECT_TRUE(next.remembering());
    EXPECT_EQ(next.skinFile(), QString("/home/u/skins/ember, old.kvs"));
    EXPECT_EQ(next.volume(), -17);
    EXPECT_EQ(next.loop(), true);
    // The inner parentheses are needed: the preprocessor does not treat braces as a group and
    // would split the macro's arguments at their commas.
    EXPECT_EQ(next.windowPlace(), (RememberedSettings::WindowPlace{"DP-2", {-40, 300}}));

    // This object was never told to remember. It found the file at construction, and so its own
    // changes are written too.
    next.setLoop(false);
    next.setVolume(-50);
    next.setVolume(0); // not on the bar: the last good value stays
    const RememberedSettings third(path);
    EXPECT_EQ(third.loop(), false);
    EXPECT_EQ(third.volume(), -50);
    EXPECT_EQ(third.skinFile(), QString("/home/u/skins/ember, old.kvs"));
}

TEST_F(RememberedSettingsTest, TurningItOnKeepsTheStateOfTheMoment) {
    RememberedSettings settings(path);
    // Values set while off are held in memory only. setRemembering(true) then writes those that
    // have been set, which is why loop stays absent below.
    settings.setVolume(-3);
    settings.setSkinFile("/s/meadow.kvs");
    settings.setRemembering(true);
    const RememberedSettings next(path);
    EXPECT_EQ(next.volume(), -3);
    EXPECT_EQ(next.skinFile(), QString("/s/meadow.kvs"));
    EXPECT_EQ(next.loop(), std::nullopt) << "never set, so not kept";
}

TEST_F(RememberedSettingsTest, TurningItOffForgetsEverything) {
    RememberedSettings settings(path);
    settings.setRemembering(true);
    settings.setVolume(-8);
    // Without this check the test could pass on a file that was never written.
    ASSERT_TRUE(QFileInfo::exists(path));
    settings.setRemembering(false);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "its folder held nothing else";
    settings.setVolume(-30);
    EXPECT_FALSE(QFileInfo::exists(path)) << "written while off";
    const RememberedSettings next(path);
    EXPECT_FALSE(next.remembering());
    expectNothingKept(next);
}

TEST_F(RememberedSettingsTest, ADamagedFileCountsAsNothingKept) {
    struct Case {
        const char *what;
        // The garbage contains zero bytes, so its length is given outright. Built from the bare
        // literal, the array would end at the first zero.
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray("\x89\x00\xff\xfe[\x01\x02]\x00==\xc3\x28\n\x9f", 16)},
        {"values of the wrong kind",
         "[General]\nskin=@Point(1 2)\nvolume=loud\nloop=maybe\nposition=12 34\n"},
        {"a volume off the bar", "[General]\nvolume=7\n"},
        {"an empty file", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        writeFile(c.bytes);
        const RememberedSettings settings(path);
        // Checked before the helper runs, because the helper replaces the damaged file with a good
        // one.
        expectNothingKept(settings);
        expectRewrittenOnTheNextChange();
    }
}

TEST_F(RememberedSettingsTest, GoodValuesBesideABadOneAreKept) {
    // The place without a screen, as files written before screens were named.
    writeFile("[General]\nvolume=-22\nloop=sometimes\nskin=/s/glacier.kvs\n"
              "position=@Point(12 34)\n");
    const RememberedSettings settings(path);
    EXPECT_EQ(settings.windowPlace(), (RememberedSettings::WindowPlace{"", {12, 34}}));
    EXPECT_EQ(settings.volume(), -22);
    // Only the value that cannot be read is lost. The keys before and after it in the file still
    // count.
    EXPECT_EQ(settings.loop(), std::nullopt);
    EXPECT_EQ(settings.skinFile(), QString("/s/glacier.kvs"));
}

TEST_F(RememberedSettingsTest, AnUnreadableFileIsIgnoredAndReplaced) {
    // A link to itself cannot be opened by anyone, root included.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The helper below expects remembering() to be true, so a link that leads nowhere still counts
    // as the user's yes. A plain existence test follows links and would miss it.
    ASSERT_TRUE(QFile::link(path, path));
    const RememberedSettings settings(path);
    expectNothingKept(settings);
    expectRewrittenOnTheNextChange();
}

TEST_F(RememberedSettingsTest, WhatIsNoRegularFileIsNeverWaitedOnAndIsReplaced) {
    // These values are valid on purpose: if any case below were read, volume would be -9 and not
    // empty.
    const QByteArray good = "[General]\nvolume=-9\nloop=true\n";
    // Declared outside the cases because the pipe must outlive the lambda that makes it.
    std::unique_ptr<FilledPipe> pipe;
    // The device never ends, and the large file has 1 << 20 = 1,048,576 filler bytes after its
    // good lines, so its size alone must rule it out.
    struct Case {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        // A pipe that gives good settings, then ends after 3 s: a reader that
        // waits on it is seen to take it.
        {"a pipe",
         [&] {
             pipe = std::make_unique<FilledPipe>(path, good);
             ASSERT_TRUE(pipe->ready());
         }},
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"a file far too large", [&] { writeFile(good + QByteArray(1 << 20, '#')); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what the last case left. The paths are plain strings and stay usable, and
        // mkpath makes the missing folders again, the temporary one included.
        dir.remove();
        ASSERT_TRUE(QDir().mkpath(folder));
        c.make();
        RememberedSettings settings(path);
        EXPECT_TRUE(settings.remembering());
        EXPECT_EQ(settings.volume(), std::nullopt);
        EXPECT_EQ(settings.loop(), std::nullopt);
        settings.setVolume(-4);
        // isFile() follows links, so it alone could not tell a replaced link from one written
        // through to its target.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        EXPECT_EQ(RememberedSettings(path).volume(), -4);
        // The pipe is held until the checks are done. For the other cases the pointer is already
        // empty and this does nothing.
        pipe.reset();
    }
}

TEST_F(RememberedSettingsTest, AFolderThatCannotBeWrittenLeavesRememberingOff) {
    // A regular file where the folder would go stops anyone, root too.
    ASSERT_TRUE(TestFilesWrite(dir.filePath("kovra")));
    RememberedSettings settings(path);
    settings.setVolume(-7);
    QString error;
    // The switch reports failure through its result and puts the system's reason in error. The
    // object must then still say it is off, as nothing can be kept.
    EXPECT_FALSE(settings.setRemembering(true, &error));
    EXPECT_FALSE(settings.remembering());
    EXPECT_EQ(error, "Not a directory");
    EXPECT_FALSE(RememberedSettings(path).remembering());
}

TEST(RememberedSettingsReadOnly, ARemountedFolderLeavesRememberingOff) {
    // Read-only: the configuration folder itself, or Kovra's own in it.
    for (const char *readOnly : {"config", "config/kovra"}) {
        // With config read-only, the kovra folder in it cannot be made. With config/kovra
        // read-only, the folder exists but the file cannot be created. Both must end in the same
        // error.
        SCOPED_TRACE(readOnly);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(readOnly)));
        // An empty string means the mount worked. Otherwise it holds the reason, and the test is
        // skipped rather than failed.
        if (const QString why = mountReadOnly(dir.filePath(readOnly)); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        RememberedSettings settings(dir.filePath("config/kovra/kovra.conf"));
        QString error;
        EXPECT_FALSE(settings.setRemembering(true, &error));
        EXPECT_FALSE(settings.remembering());
        EXPECT_EQ(error, "Read-only file system");
        // Must come before dir is destroyed, since files under a read-only mount cannot be
        // deleted. The checks above are EXPECT and not ASSERT, so a failure still reaches this
        // line.
        unmount(dir.filePath(readOnly));
    }
}

TEST(RememberedSettingsPath, LiesInTheUsersConfigurationFolder) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/kovra-config-home");
    EXPECT_EQ(RememberedSettings::defaultPath(), "/tmp/kovra-config-home/kovra/kovra.conf");
    qputenv("XDG_CONFIG_HOME", old);
}

// The sound choice round-trips, and a damaged value falls back to its own
// default without taking the others with it.
TEST_F(RememberedSettingsTest, SoundChoiceRoundTripsAndBadValuesKeepTheirDefault) {
    SoundChoice chosen;
    chosen.shuffle = true;
    chosen.repeatPlaylist = true;
    chosen.filters.mode = ReplayGainMode::AlbumInPlaylist;
    chosen.filters.preAmpDb = -4;
    chosen.filters.fallbackDb = 3;
    chosen.filters.equalizerOn = true;
    chosen.filters.equalizerPreAmpDb = -2;
    // The ten values all differ, so two bands swapped or shifted on the way would be noticed.
    chosen.filters.bandsDb = {1, 2, 3, 4, 5, -6, -7, -8, -9, 12};
    {
        RememberedSettings settings(path);
        settings.setRemembering(true);
        settings.setSound(chosen);
    }
    EXPECT_EQ(RememberedSettings(path).sound(), chosen);

    writeFile("[sound]\nshuffle=yes\nrepeat-playlist=true\nreplaygain=loudest\n"
              "replaygain-preamp=99\nreplaygain-fallback=-3\nequalizer=true\n"
              "equalizer-preamp=nan\nequalizer-bands=1 2 3\n");
    // Starts from the defaults and sets just the three readable values of the file's eight. The
    // others fall back: yes is no accepted boolean here, 99 and nan are no usable gains, and three
    // bands are too few.
    SoundChoice expected;
    expected.repeatPlaylist = true;
    expected.filters.fallbackDb = -3;
    expected.filters.equalizerOn = true;
    EXPECT_EQ(RememberedSettings(path).sound(), expected);
    writeFile("volume=-9\n");
    // A file without any sound key gives no choice at all, which callers can tell apart from a
    // choice that equals the defaults.
    EXPECT_EQ(RememberedSettings(path).sound(), std::nullopt);
}
