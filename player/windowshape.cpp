#include "windowshape.h"

#include "logging.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kovra {

namespace {

QNativeInterface::QX11Application *x11Application() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

// Qt's connection to the X server when it has the SHAPE extension, or null.
xcb_connection_t *x11Connection() {
    QNativeInterface::QX11Application *x11 = x11Application();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(connection, &xcb_shape_id);
    return shape && shape->present ? connection : nullptr;
}

// What Qt does to a mask before it reaches the window system: each rectangle
// scaled from device-independent to native pixels.
std::vector<xcb_rectangle_t> nativeRects(const QRegion &region, qreal ratio) {
    std::vector<xcb_rectangle_t> out;
    out.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect &r : region) {
        const QPoint at = r.topLeft() * ratio;
        const QSize size = r.size() * ratio;
        out.push_back({static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                       static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height())});
    }
    return out;
}

// Sets the X bounding shape in pieces of RectsPerRequest rectangles and
// reads back that the server has a shape with something in it. Returns the
// reason when it could not, or nothing on success.
QString setX11Shape(QWidget *window, const QRegion &region, qreal ratio) {
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return x11Application() ? QStringLiteral("the X server has no SHAPE extension")
                                : QStringLiteral("the window system is not X11");

    // Qt's own mask stays empty, so that Qt never sends the whole outline in
    // one request again (it does so whenever it re-creates the window).
    window->clearMask();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::vector<xcb_rectangle_t> rects = nativeRects(region, ratio);
    std::vector<xcb_void_cookie_t> cookies;
    for (size_t at = 0; at < rects.size(); at += WindowShape::RectsPerRequest) {
        const size_t count = std::min(rects.size() - at, size_t(WindowShape::RectsPerRequest));
        cookies.push_back(xcb_shape_rectangles_checked(
            connection, at == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
            XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, static_cast<uint32_t>(count), &rects[at]));
    }
    QString failure;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            if (failure.isEmpty())
                failure = QStringLiteral("the X server refused a shape request (error %1)")
                              .arg(error->error_code);
            std::free(error);
        }
    }
    if (!failure.isEmpty())
        return failure;
    xcb_shape_query_extents_reply_t *extents =
        xcb_shape_query_extents_reply(connection, xcb_shape_query_extents(connection, id), nullptr);
    const bool shown = extents && extents->bounding_shaped &&
                       extents->bounding_shape_extents_width &&
                       extents->bounding_shape_extents_height;
    std::free(extents);
    return shown ? QString() : QStringLiteral("the X server kept an empty shape");
}

// Removes an outline that Qt does not know of, set by setX11Shape.
void clearX11Shape(QWidget *window) {
    xcb_connection_t *connection = x11Connection();
    if (connection && window->testAttribute(Qt::WA_WState_Created))
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                       static_cast<xcb_window_t>(window->winId()), 0, 0, XCB_NONE);
}
} // namespace

void WindowShape::apply(QWidget *window, const QRegion &region) {
    if (region.isEmpty()) {
        // Qt's mask may already be empty while the server still holds an
        // outline sent in pieces: clear both.
        window->clearMask();
        clearX11Shape(window);
        return;
    }
    if (region.rectCount() <= RectsPerRequest) {
        window->setMask(region);
        return;
    }
    const QString failure = setX11Shape(window, region, window->devicePixelRatioF());
    if (failure.isEmpty()) {
        qCDebug(kovraSkins) << "outline of" << region.rectCount() << "rectangles set in"
                            << (region.rectCount() + RectsPerRequest - 1) / RectsPerRequest
                            << "shape requests";
        return;
    }
    qCWarning(kovraSkins).noquote()
        << "The skin's outline needs" << region.rectCount()
        << "rectangles and cannot be set exactly:" << failure
        << "- the window takes the picture's bounding rectangle instead";
    window->setMask(region.boundingRect());
}

namespace {
// A widget hands its base size to its native window only when the window
// is made: one made later still needs it.
void keepBaseSize(QWidget *window, const QSize &size) {
    window->setBaseSize(size);
    if (QWindow *handle = window->windowHandle())
        handle->setBaseSize(size);
}
} // namespace

void WindowShape::resize(QWidget *window, const QSize &size) {
    keepBaseSize(window, size);
    window->resize(size);
}

void WindowShape::applyScaled(QWidget *window, const QRegion &region, const QRegion &painted) {
    const qreal ratio = window->devicePixelRatioF();
    if (region.isEmpty() || ratio == std::round(ratio) || !x11Connection()) {
        apply(window, region);
        return;
    }
    const QString failure = setX11Shape(window, painted, 1);
    keepBaseSize(window, window->size());
    if (failure.isEmpty()) {
        qCDebug(kovraSkins) << "outline of" << painted.rectCount()
                            << "device rectangles set at ratio" << ratio;
        return;
    }
    qCWarning(kovraSkins).noquote() << "The skin's outline at ratio" << ratio
                                    << "cannot be set device pixel for device pixel:" << failure;
    apply(window, region);
}

} // namespace kovra
