#include "playerdesktop.h"

#include "filedrop.h"
#include "mediacontrol.h"
#include "mprisplayer.h"
#include "mprisservice.h"

#include <QGuiApplication>
#include <QWidget>

PlayerDesktop::PlayerDesktop(MediaControl &control, const Window &window, QObject *parent)
    : QObject(parent), m_control(control), m_window(window) {
    auto *drop =
        new FileDrop(window.window, FileDrop::playerSuffixes(), 1,
                     [&control](const QStringList &paths) { control.openFile(paths.first()); });
    drop->setParent(this);
    // The labels' texts are their accessible names, and Qt tells screen
    // readers when they change; the descriptions say what they are.
    if (window.status)
        window.status->setAccessibleDescription(QStringLiteral("Playback status"));
    if (window.counter)
        window.counter->setAccessibleDescription(
            QStringLiteral("Seconds played of the song's length"));
}

bool PlayerDesktop::integrate() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.Kovra"));
    if (m_mpris)
        return true;
    auto *mpris = new MprisService(m_control, this);
    if (!mpris->start()) {
        delete mpris;
        return false;
    }
    // The status tick's rhythm: the bus hears of a change when the window does.
    if (m_window.statusTick)
        mpris->followTimer(m_window.statusTick);
    m_mpris = mpris;
    return true;
}
