// The picker process on a real X server: its dialog stands over the calling
// window, what the user types comes back, a cancel is a cancel, the calling
// window takes no input while the dialog is open, and it has the keyboard
// back once the dialog is answered.
#include "desktopcommondialog.h"
#include "qtprint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString Picker = QStringLiteral(KOVRA_BIN_DIR "/kovra-file-picker");

class Caller : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList &arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

// Once a window named `title` is mapped, runs `act` with its id; gives up
// (and says so) after ten seconds.
void whenMapped(const QString &title, const std::function<void(const QString &)> &act) {
    auto *poll = new QTimer;
    auto *started = new QElapsedTimer;
    started->start();
    QObject::connect(poll, &QTimer::timeout, [=] {
        const QString id =
            xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}).section('\n', 0, 0);
        if (id.isEmpty() && started->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete started;
        if (id.isEmpty())
            ADD_FAILURE() << "no window " << title.toStdString() << " came up";
        else
            act(id);
    });
    poll->start(50);
}

void waitMs(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class PickerOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        ASSERT_TRUE(m_dir.isValid());
        m_caller.setWindowTitle("Caller");
        // Clear of the dialog, which comes up at the top left without a
        // window manager.
        m_caller.setGeometry(800, 600, 200, 150);
        m_caller.show();
        waitMs(300);
    }
    DesktopCommonDialog dialog() {
        // A bus without a portal: the picker is the way.
        return DesktopCommonDialog(&m_caller, QDBusConnection(QStringLiteral("none")), Picker);
    }
    void clickCaller() {
        xdotool(
            {"mousemove", "--window", QString::number(m_caller.winId()), "20", "20", "click", "1"});
    }

    QTemporaryDir m_dir;
    Caller m_caller;
};

TEST_F(PickerOnX, SaveStandsOverTheCallerAndReturnsTheTypedName) {
    auto save = dialog();
    save.setDialogTitle("Pick Me");
    save.setCancelError(true);
    save.setFilter("Playlist Files|*.m3u|");
    save.setFileName(m_dir.filePath("untitled.m3u"));
    const QString typed = m_dir.filePath("My Mix");
    QString transientFor, offered;
    whenMapped("Pick Me", [&](const QString &id) {
        transientFor = run("xprop", {"-id", id, "WM_TRANSIENT_FOR"});
        clickCaller(); // blocked while the dialog is open
        waitMs(300);
        xdotool({"windowfocus", "--sync", id});
        run("sleep", {"0.5"}); // the dialog takes the focus
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "5", typed});
        run("sleep", {"0.3"});
        xdotool({"key", "Return"});
    });
    EXPECT_TRUE(save.ShowSave());
    EXPECT_FALSE(save.lastShowCancelled());
    EXPECT_EQ(save.FileName(), typed); // as typed: no suffix
    EXPECT_TRUE(transientFor.endsWith(QString::asprintf("0x%llx", qulonglong(m_caller.winId()))))
        << transientFor;
    EXPECT_EQ(m_caller.clicks, 0);
    // Once the dialog is gone, the caller takes clicks again.
    clickCaller();
    waitMs(300);
    EXPECT_EQ(m_caller.clicks, 1);
}

TEST_F(PickerOnX, EscapeCancelsAndKeepsTheName) {
    auto open = dialog();
    open.setDialogTitle("Pick Me");
    open.setFilter("Mpeg 3 Files|*.mp3|");
    open.setFileName(m_dir.filePath("kept.mp3"));
    for (const bool cancelError : {false, true}) {
        open.setCancelError(cancelError);
        whenMapped("Pick Me", [](const QString &id) {
            xdotool({"windowfocus", "--sync", id});
            xdotool({"key", "Escape"});
        });
        EXPECT_EQ(open.ShowOpen(), !cancelError);
        EXPECT_TRUE(open.lastShowCancelled());
        EXPECT_EQ(open.FileName(), m_dir.filePath("kept.mp3"));
    }
}

// On a desktop with a window manager, the window that asked is a tool window
// over a main one, as the playlist editor stands over the player: once the
// dialog is gone, the window manager hands the keyboard to a window of its
// choosing.
class PickerUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
        // Ready once it runs its start-up command: it manages windows only
        // after its set-up, and one that maps earlier never gets the focus.
        const QString ready = m_dir.filePath("wm-ready");
        m_windowManager.start("openbox",
                              {"--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml",
                               "--startup", "touch " + ready});
        ASSERT_TRUE(m_windowManager.waitForStarted()) << "no openbox";
        QElapsedTimer started;
        started.start();
        while (!QFile::exists(ready)) {
            ASSERT_LT(started.elapsed(), 30000) << "openbox does not start";
            waitMs(100);
        }
        m_main.setWindowTitle("Main");
        m_main.setGeometry(100, 100, 300, 200);
        m_main.show();
        // The window manager gives the new window the keyboard; then the
        // tool window asks for it.
        ASSERT_TRUE(activeWithin(&m_main, 20000));
        m_tool = new QWidget(&m_main, Qt::Tool);
        m_tool->setWindowTitle("Tool");
        m_tool->setGeometry(500, 100, 200, 150);
        m_tool->show();
        m_tool->activateWindow();
        ASSERT_TRUE(activeWithin(m_tool, 20000));
    }
    void TearDown() override {
        m_windowManager.terminate();
        m_windowManager.waitForFinished(5000);
    }
    static bool activeWithin(QWidget *window, int ms) {
        QElapsedTimer waited;
        waited.start();
        while (QApplication::activeWindow() != window && waited.elapsed() < ms)
            waitMs(20);
        return QApplication::activeWindow() == window;
    }

    QProcess m_windowManager;
    QWidget m_main;
    QWidget *m_tool = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(PickerUnderWindowManager, TheWindowThatAskedHasTheKeyboardBack) {
    DesktopCommonDialog open(m_tool, QDBusConnection(QStringLiteral("none")), Picker);
    open.setDialogTitle("Pick Me");
    open.setFilter("Mpeg 3 Files|*.mp3|");
    open.setCancelError(true);
    const QString typed = m_dir.filePath("typed.mp3");
    QFile song(typed);
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    // Cancelled, then answered with a typed name.
    for (const QString &answer : {QString(), typed}) {
        open.setFileName(QString());
        whenMapped("Pick Me", [&answer](const QString &id) {
            xdotool({"windowfocus", "--sync", id});
            run("sleep", {"0.5"}); // the dialog takes the focus
            if (answer.isEmpty()) {
                xdotool({"key", "Escape"});
                return;
            }
            xdotool({"type", "--delay", "5", answer});
            run("sleep", {"0.3"});
            xdotool({"key", "Return"});
        });
        EXPECT_EQ(open.ShowOpen(), !answer.isEmpty());
        EXPECT_TRUE(activeWithin(m_tool, 10000))
            << "after " << (answer.isEmpty() ? "Escape" : "a typed name")
            << " the active window is "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle()
                                             : QStringLiteral("none"))
                   .toStdString();
    }
}

} // namespace
