/*
 * Works out whether translucent windows blend with the desktop and, on X11, keeps that answer
 * current. The constructor decides by platform; for X11, watchX11() looks up the selection's atom,
 * subscribes to its owner changes and reads the first answer. From then on nativeEventFilter()
 * picks out the notify events and has recheck() ask the server again, which emits changed() only
 * when the answer differs.
 */
#include "desktopblending.h"

#include "logging.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace kovra {

namespace {

xcb_connection_t *x11Connection() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The screen number the display name gives ("host:display.screen"), as
// xcb_connect reads it; 0 without one.
int x11ScreenNumber() {
    const QByteArray name = qgetenv("DISPLAY");
    const qsizetype colon = name.lastIndexOf(':');
    // Searching from the last colon keeps the dots of a host name out: "my.host:0.1" has its colon
    // at 7 and the dot found at 9, giving screen 1, while ":0" has no dot and gives 0.
    const qsizetype dot = name.indexOf('.', colon < 0 ? 0 : colon);
    bool ok = false;
    const int screen = dot < 0 ? 0 : name.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

// Steps a counter along with the iterator to reach the screen of that number; a number past the
// last screen gives XCB_NONE.
xcb_window_t x11Root(xcb_connection_t *connection, int screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
        if (i == screen)
            return it.data->root;
    return XCB_NONE;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name) {
    // The 0 for only_if_exists makes the server create a missing atom, so the selection can be
    // watched before any compositing manager has run. A failed request gives a null reply and so
    // XCB_ATOM_NONE. The caller owns xcb replies, hence the free.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Waits for the server's reply; a missing atom or a failed request counts as not owned.
bool selectionOwned(xcb_connection_t *connection, xcb_atom_t selection) {
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace

DesktopBlending &DesktopBlending::instance() {
    // Gone with the application, before its connection to the display; a
    // later application gets one of its own.
    static QPointer<DesktopBlending> blending;
    if (!blending) {
        blending = new DesktopBlending;
        blending->setParent(qGuiApp);
    }
    return *blending;
}

DesktopBlending::DesktopBlending() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen"))
        m_available = true;
    else if (x11Connection())
        watchX11();
    else
        m_available = false;
    qCDebug(kovraSkins) << "the desktop blends translucent windows:" << m_available;
}

void DesktopBlending::watchX11() {
    xcb_connection_t *connection = x11Connection();
    const int screen = x11ScreenNumber();
    m_selection = internAtom(connection, "_NET_WM_CM_S" + QByteArray::number(screen));
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    // Without XFixes no filter is installed, and the answer read at the end of this method stands
    // for the whole run.
    if (xfixes && xfixes->present && m_selection != XCB_ATOM_NONE) {
        // XFixes expects a client to state its version before its other requests; the reply itself
        // is not needed, only freed.
        std::free(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0),
            nullptr));
        xcb_xfixes_select_selection_input(
            connection, x11Root(connection, screen), m_selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        // The server assigns each extension its event base at run time: with a base of 87 and the
        // notify offset of 0, the type is 87.
        m_selectionNotify = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        qGuiApp->installNativeEventFilter(this);
    }
    // Read after subscribing, so that an owner change in between still raises an event instead of
    // being missed.
    m_available = selectionOwned(connection, m_selection);
}

bool DesktopBlending::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client and is masked out: 0xD7 becomes 0x57,
    // which is 87.
    if ((event->response_type & 0x7F) != m_selectionNotify)
        return false;
    const auto *notify = static_cast<const xcb_xfixes_selection_notify_event_t *>(message);
    if (notify->selection == m_selection)
        recheck();
    return false; // Qt watches the same selection
}

void DesktopBlending::recheck() {
    const bool available = selectionOwned(x11Connection(), m_selection);
    if (available == m_available)
        return;
    m_available = available;
    qCInfo(kovraSkins) << (available ? "A compositing manager started: soft skin edges blend"
                                     : "The compositing manager stopped: skin edges are solid");
    emit changed(available);
}

} // namespace kovra
