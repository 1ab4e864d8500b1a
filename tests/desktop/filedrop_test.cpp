// Files dropped from a file manager: which drops a window takes and what it
// hands on.
#include "filedrop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test puts a FileDrop on the bare window with a callback that appends to `received`. As a
// list of lists it shows how often the callback ran as well as which paths it got.
struct DropFixture : ::testing::Test {
    QTemporaryDir dir;
    QWidget window;
    QList<QStringList> received;

    // Creates an empty file and returns its full path. The accepted songs have no content either,
    // so a drop is judged by name and kind of path, not by what is inside.
    QString file(const QString &name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    static std::unique_ptr<QMimeData> mime(const QStringList &paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        // Text with "://" is kept as a URL, anything else becomes a file URL, so one list of
        // strings can describe both local and remote drops.
        for (const QString &p : paths)
            urls << (p.contains("://") ? QUrl(p) : QUrl::fromLocalFile(p));
        data->setUrls(urls);
        return data;
    }
    // Enters, then drops; whether the window took the drag and the drop.
    std::pair<bool, bool> drag(const QStringList &paths) {
        // Both events hold only a plain pointer to the data, so it has to live until the drop has
        // been delivered.
        const auto data = mime(paths);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        // Sent even if the enter was refused, which a real drag wouldn't do. This way the drop
        // handler has to apply the same rules by itself.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }
};

} // namespace

TEST_F(DropFixture, PlayerTakesOneFileOfTheOpenKinds) {
    // The 1 is the most files one drop may bring: the song and the playlist below are each taken
    // alone but refused together.
    new FileDrop(&window, FileDrop::playerSuffixes(), 1,
                 [this](const QStringList &p) { received << p; });
    // Off by default in a QWidget, and without it Qt offers the window no drags, so FileDrop must
    // have switched it on.
    EXPECT_TRUE(window.acceptDrops());
    const QString mp3 = file("song.mp3");
    const QString upper = file("LOUD.MP3");
    const QString list = file("mix.m3u");
    const QString text = file("notes.txt");
    struct Case {
        QStringList paths;
        bool taken;
    } cases[] = {
        {{mp3}, true},
        {{upper}, true},
        {{list}, true},
        {{file("a.wav")}, true},
        {{file("b.mid")}, true},
        {{file("c.au")}, true},
        {{file("d.flac")}, true},
        {{file("e.ogg")}, true},
        {{file("f.oga")}, true},
        {{file("g.opus")}, true},
        {{file("H.M4A")}, true},
        {{file("i.aac")}, false}, // raw AAC has no container to give its length
        {{text}, false},
        {{mp3, list}, false},                      // one file only
        {{dir.filePath("gone.mp3")}, false},       // not there
        {{dir.path()}, false},                     // a folder
        {{"http://example.invalid/x.mp3"}, false}, // not a local file
    };
    for (const Case &c : cases) {
        received.clear();
        const auto [entered, dropped] = drag(c.paths);
        EXPECT_EQ(entered, c.taken) << c.paths.join(',').toStdString();
        EXPECT_EQ(dropped, c.taken) << c.paths.join(',').toStdString();
        // A taken drop gives one callback with the paths as they were dropped; a refused one gives
        // no callback, not even with an empty list.
        EXPECT_EQ(received, c.taken ? QList<QStringList>{c.paths} : QList<QStringList>{});
    }
}

TEST_F(DropFixture, EditorTakesSeveralSongsInOrder) {
    // With room for 1000 files, the six songs below can arrive in a single drop.
    new FileDrop(&window, FileDrop::songSuffixes(), 1000,
                 [this](const QStringList &p) { received << p; });
    // Names out of alphabetical order, so a sorted result would differ from the order dropped.
    const QStringList songs{file("b.mp3"),  file("a.flac"), file("c.wav"),
                            file("d.opus"), file("e.m4a"),  file("f.ogg")};
    EXPECT_EQ(drag(songs), std::make_pair(true, true));
    EXPECT_EQ(received, QList<QStringList>{songs});

    received.clear();
    // One unsuitable file refuses the whole drop: the song beside the playlist isn't handed on
    // alone.
    EXPECT_EQ(drag({file("d.mp3"), file("mix.m3u")}), std::make_pair(false, false))
        << "a playlist is no song";
    EXPECT_TRUE(received.isEmpty());
}
