#pragma once

namespace kovra {

// Whether the window system blends a translucent window's pixels with what
// lies behind it: always on Wayland (and offscreen, whose windows keep their
// alpha), on X11 only while a compositing manager runs (it owns the
// _NET_WM_CM_S<screen> selection). Without one, the X server shows a
// translucent pixel's colour as if laid over black.
namespace DesktopBlending {
bool available();
} // namespace DesktopBlending

} // namespace kovra
