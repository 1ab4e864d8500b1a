// A Save that runs out of room part-way: the child process may write only a
// few kilobytes to any file, like a full disk or a quota would allow.
#include "playlisteditorfixture.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using Answer = FakeCommonDialog::Answer;

namespace {
constexpr rlim_t sizeLimit = 4096;

// Saves `lines` to `file` in a child process limited to sizeLimit bytes per
// file. The child's exit code: 0 saved without a message, 1 one message
// naming the file, 2 anything else.
int saveInLimitedChild(const QStringList &lines, const QString &file) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG
        const rlimit limit{sizeLimit, sizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        FakeBindings fake;
        kovra::PlaylistEditor form(fake);
        auto *list = findByAccessibleName<QListWidget>(&form, QAccessible::List, "Playlist");
        list->clear();
        list->addItems(lines);
        fake.dialog("playlistDialog").answers.push_back(Answer::file(file));
        form.save();
        const auto &messages = fake.messages().messages();
        if (messages.isEmpty())
            _exit(0);
        _exit(messages.size() == 1 && messages.at(0).prompt.contains(file) ? 1 : 2);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

TEST_F(PlaylistEditorFixture, ASaveThatFailsPartWayLeavesTheOldFile) {
    const QByteArray old = "#EXTM3U\r\n#EXTINF:215,Intro\r\n/m/old.mp3\r\n";
    QStringList big{"#EXTM3U"};
    for (int i = 0; i < 2000; ++i)
        big << QString("#EXTINF:%1,Song %1").arg(i) << QString("/m/song %1.mp3").arg(i);
    const QStringList small{"#EXTM3U", "#EXTINF:1,a", "/m/a.mp3"};
    const struct {
        const char *name;
        QStringList lines;
        int exitCode;
        QByteArray after;
    } cases[] = {
        {"fits", small, 0, "#EXTM3U\r\n#EXTINF:1,a\r\n/m/a.mp3\r\n"},
        {"too large", big, 1, old},
    };
    for (const auto &c : cases) {
        const QString file = path(QString("%1.m3u").arg(c.name));
        ASSERT_TRUE(PlaylistFiles::write(file, old));
        EXPECT_EQ(saveInLimitedChild(c.lines, file), c.exitCode) << c.name;
        EXPECT_EQ(PlaylistFiles::read(file), c.after) << c.name;
    }
    // Nothing is left behind beside the playlists.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"fits.m3u", "too large.m3u"}));
}
