#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace kovra {

// Whether the window system blends a translucent window's pixels with what
// lies behind it: always on Wayland (and offscreen, whose windows keep their
// alpha), on X11 only while a compositing manager runs (it owns the
// _NET_WM_CM_S<screen> selection). Without one, the X server shows a
// translucent pixel's colour as if laid over black. On X11 the answer
// follows a compositing manager that starts or stops while the program
// runs: XFixes tells of each new owner of that selection.
class DesktopBlending : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The application's one instance, made on first use.
    static DesktopBlending &instance();

    bool available() const { return m_available; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void changed(bool available);

private:
    DesktopBlending();
    void watchX11();
    void recheck();

    bool m_available = true;
    quint32 m_selection = 0;    // the _NET_WM_CM_S<screen> atom
    int m_selectionNotify = -1; // XFixes' selection notify event type
};

} // namespace kovra
