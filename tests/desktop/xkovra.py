"""Kovra on the X server in DISPLAY, as the X checks see it: started at a
QT_SCALE_FACTOR, its viewable top-level window found by _NET_WM_PID, its X
shape and what the screen shows of it."""
import os
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import shape


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def viewable_window_of(d, pid):
    atom = d.intern_atom("_NET_WM_PID")
    stack = [d.screen().root]
    while stack:
        window = stack.pop()
        try:
            prop = window.get_full_property(atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid and window.get_attributes().map_state == X.IsViewable:
                return window
            stack.extend(window.query_tree().children)
        except Exception:  # windows come and go while we look
            pass
    return None


class Kovra:
    """A running Kovra at `scale` (1: no QT_SCALE_FACTOR at all)."""

    def __init__(self, kovra, scale=1, env=None):
        env = dict(os.environ, **(env or {}))
        env.pop("QT_SCALE_FACTOR", None)
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        self.scale = scale
        self.proc = subprocess.Popen([kovra], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.d = display.Display()
        self.root = self.d.screen().root
        self.window = None
        deadline = time.time() + 60
        while self.window is None and time.time() < deadline:
            time.sleep(0.2)
            self.window = viewable_window_of(self.d, self.proc.pid)
        if self.window is None:
            self.stop()
            fail("no Kovra window at scale %s" % scale)

    def geometry(self):
        """x, y, width, height on the screen, in device pixels."""
        g = self.window.get_geometry()
        pos = self.window.translate_coords(self.root, 0, 0)
        return -pos.x, -pos.y, g.width, g.height

    def outline(self):
        """The window pixels inside its X shape (all of them when unshaped)."""
        _, _, width, height = self.geometry()
        inside = set()
        for r in self.window.shape_get_rectangles(shape.SK.Bounding).rectangles:
            for y in range(max(r.y, 0), min(r.y + r.height, height)):
                for x in range(max(r.x, 0), min(r.x + r.width, width)):
                    inside.add((x, y))
        return inside

    def screen_pixels(self):
        """What the screen shows in the window's rectangle once it is painted
        (two grabs in a row that agree): a function (x, y) -> (r, g, b)."""
        x0, y0, width, height = self.geometry()
        pixels = None
        deadline = time.time() + 30
        while time.time() < deadline:
            time.sleep(0.5)
            grab = self.root.get_image(x0, y0, width, height, X.ZPixmap, 0xFFFFFFFF).data
            if grab == pixels:
                break
            pixels = grab

        def pixel(x, y):
            i = 4 * (y * width + x)  # stored blue, green, red
            return pixels[i + 2], pixels[i + 1], pixels[i]
        return pixel

    def stop(self):
        self.d.close()
        self.proc.terminate()
        self.proc.wait(10)
