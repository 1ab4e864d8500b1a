#include "desktopblending.h"

#include "logging.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kovra {

namespace {

// The screen number the display name gives ("host:display.screen"), as
// xcb_connect reads it; 0 without one.
int x11ScreenNumber() {
    const QByteArray name = qgetenv("DISPLAY");
    const qsizetype colon = name.lastIndexOf(':');
    const qsizetype dot = name.indexOf('.', colon < 0 ? 0 : colon);
    bool ok = false;
    const int screen = dot < 0 ? 0 : name.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

bool x11CompositorRuns(xcb_connection_t *connection) {
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(selection.size()),
                        selection.constData()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE)
        return false; // never interned: no compositor has ever claimed it
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, name), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool DesktopBlending::available() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen"))
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    const bool runs = x11CompositorRuns(x11->connection());
    qCDebug(kovraSkins) << "compositing manager on the X screen:" << runs;
    return runs;
}

} // namespace kovra
