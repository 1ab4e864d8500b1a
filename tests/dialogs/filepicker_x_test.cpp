// The picker process on a real X server: its dialog stands over the calling
// window, what the user types comes back, a cancel is a cancel, and the
// calling window takes no input while the dialog is open.
#include "desktopcommondialog.h"
#include "qtprint.h"

#include <QApplication>
#include <QElapsedTimer>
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

} // namespace
