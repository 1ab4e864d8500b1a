#!/usr/bin/python3
"""On a real X server over a desktop of one known colour: the soft edge of a
PNG skin picture with transparency of its own is painted opaque, in the
picture's own colour, while no compositing manager runs (the X server would
show a translucent pixel as if over black), and blended with the desktop
while one runs (xcompmgr), following a compositor that starts or stops
while the window is shown. Pixels below half alpha are cut either way.

Usage: x_blend_check.py SKINXHOST
"""
import math
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_shape_check import write_rgba_png  # noqa: E402

WIDTH, HEIGHT = 61, 49
COLOUR = (230, 60, 20)
DESKTOP = (40, 200, 220)
WINDOW_AT = (50, 40)  # where skinxhost puts its window


def alpha(x, y):
    """Falls from 255 to 0 over eight pixels round a circle."""
    r = math.hypot(x - 30.0, y - 24.0)
    return max(0, min(255, round((23.0 - r) / 8.0 * 255)))


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def paint_desktop(d):
    """The root in DESKTOP, as its background and as the root pixmap that a
    compositing manager draws behind the windows."""
    screen = d.screen()
    root = screen.root
    pixmap = root.create_pixmap(8, 8, screen.root_depth)
    pixel = (DESKTOP[0] << 16) | (DESKTOP[1] << 8) | DESKTOP[2]
    gc = root.create_gc(foreground=pixel)
    pixmap.fill_rectangle(gc, 0, 0, 8, 8)
    root.change_attributes(background_pixmap=pixmap)
    root.clear_area(0, 0, 0, 0)
    for name in ("_XROOTPMAP_ID", "_XSETROOT_ID"):
        root.change_property(d.intern_atom(name), Xatom.PIXMAP, 32, [pixmap.id])
    d.sync()
    return pixmap


def grab(d):
    """The screen where the window is, as a function of (x, y)."""
    data = d.screen().root.get_image(WINDOW_AT[0], WINDOW_AT[1], WIDTH, HEIGHT, X.ZPixmap,
                                     0xFFFFFFFF).data

    def at(x, y):
        b, g, r = data[(y * WIDTH + x) * 4:(y * WIDTH + x) * 4 + 3]
        return r, g, b
    return at


class Host:
    """skinxhost with the skin loaded."""

    def __init__(self, host, kvs, env):
        self.proc = subprocess.Popen([host, kvs], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, env=env)
        words = self.proc.stdout.readline().split()
        if not words or words[0] != "shown":
            self.quit()
            fail("the host did not show its window")
        self.proc.stdin.write("load\n")
        self.proc.stdin.flush()
        if self.proc.stdout.readline().strip() != "loaded":
            self.quit()
            fail("the host did not load the skin")

    def quit(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass
        self.proc.wait(timeout=10)


def check(at, blended):
    """The largest difference of a pixel from what it should show."""
    worst = 0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            a = alpha(x, y)
            if a < 128:
                expected = DESKTOP
            elif blended:
                expected = tuple(round((c * a + b * (255 - a)) / 255)
                                 for c, b in zip(COLOUR, DESKTOP))
            else:
                expected = COLOUR
            seen = at(x, y)
            worst = max(worst, max(abs(s - e) for s, e in zip(seen, expected)))
    return worst


def expect(d, blended, when):
    """Waits for the window to show its edges opaque or blended."""
    tolerance = 3 if blended else 2
    deadline = time.time() + 15
    while True:
        time.sleep(0.3)
        at = grab(d)
        worst = check(at, blended)
        if worst <= tolerance:
            break
        if time.time() > deadline:
            fail("%s a pixel is %d off the %s" %
                 (when, worst, "blend over the desktop" if blended else "opaque picture"))
    if blended:
        # No accident of colours: a soft pixel differs from both.
        x = next(x for x in range(WIDTH) if 140 <= alpha(x, 24) < 200)
        if at(x, 24) in (COLOUR, DESKTOP):
            fail("%s the soft edge at (%d, 24) shows %s" % (when, x, at(x, 24)))
    soft = sum(1 for y in range(HEIGHT) for x in range(WIDTH) if 128 <= alpha(x, y) < 230)
    print("ok: %s the %d soft pixels are %s" % (when, soft, "blended" if blended else "opaque"))


def compositor_runs(d):
    owner = d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0"))
    return owner != X.NONE and owner != 0


def start_compositor(d):
    compositor = subprocess.Popen(["xcompmgr"], stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while not compositor_runs(d):
        if time.time() > deadline or compositor.poll() is not None:
            compositor.kill()
            fail("xcompmgr did not start")
        time.sleep(0.1)
    return compositor


def main():
    host_program = sys.argv[1]
    d = display.Display()
    paint_desktop(d)
    with tempfile.TemporaryDirectory() as folder:
        skins = os.path.join(folder, "kovra", "skins")
        os.makedirs(skins)
        write_rgba_png(os.path.join(skins, "softedge.png"), WIDTH, HEIGHT,
                       lambda x, y: COLOUR + (alpha(x, y),))
        kvs = os.path.join(folder, "softedge.kvs")
        with open(kvs, "w", newline="\r\n") as f:
            f.write("&H0FFFFFF&\n&H0000000&\nsoftedge.png\n")
        env = dict(os.environ, XDG_DATA_DIRS=folder)

        host = Host(host_program, kvs, env)
        compositor = None
        try:
            expect(d, False, "without a compositor")
            compositor = start_compositor(d)
            expect(d, True, "once a compositor starts")
            host.quit()
            host = Host(host_program, kvs, env)
            expect(d, True, "started under a compositor")
            compositor.terminate()
            compositor.wait(timeout=10)
            compositor = None
            expect(d, False, "once the compositor stops")
        finally:
            host.quit()
            if compositor:
                compositor.terminate()
                compositor.wait(timeout=10)

if __name__ == "__main__":
    main()
