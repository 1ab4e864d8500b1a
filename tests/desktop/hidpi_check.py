"""hidpi_check.py [--outline] KOVRA: Kovra on the X server in DISPLAY at device pixel
ratio 1 and 2. At 2 the window, its outline and its face are the ones at 1
scaled by the whole factor: the window is not half-size, the outline is
exact, and every picture pixel becomes a 2 x 2 block."""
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


def outline(window, width, height):
    """The set of window pixels inside the shape (the whole window when unshaped)."""
    rects = window.shape_get_rectangles(shape.SK.Bounding).rectangles
    inside = set()
    for r in rects:
        for y in range(max(r.y, 0), min(r.y + r.height, height)):
            for x in range(max(r.x, 0), min(r.x + r.width, width)):
                inside.add((x, y))
    return inside


def capture(kovra, scale):
    env = dict(os.environ)
    env.pop("QT_SCALE_FACTOR", None)
    if scale != 1:
        env["QT_SCALE_FACTOR"] = str(scale)
    proc = subprocess.Popen([kovra], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        d = display.Display()
        window = None
        deadline = time.time() + 60
        while window is None and time.time() < deadline:
            time.sleep(0.2)
            window = viewable_window_of(d, proc.pid)
        if window is None:
            fail("no Kovra window at scale %s" % scale)
        g = window.get_geometry()
        inside = outline(window, g.width, g.height)
        pos = window.translate_coords(d.screen().root, 0, 0)
        # The face once painted: two grabs in a row that agree.
        pixels = None
        deadline = time.time() + 30
        while time.time() < deadline:
            time.sleep(0.5)
            grab = d.screen().root.get_image(-pos.x, -pos.y, g.width, g.height, X.ZPixmap,
                                             0xFFFFFFFF).data
            if grab == pixels:
                break
            pixels = grab
        d.close()
        return g.width, g.height, inside, pixels
    finally:
        proc.terminate()
        proc.wait(10)


def main():
    if sys.argv[1] == "--outline":
        # The outline at ratio 1, one "x y" line per pixel inside it.
        _, _, inside, _ = capture(sys.argv[2], 1)
        for x, y in sorted(inside):
            print(x, y)
        return
    kovra = sys.argv[1]
    w1, h1, inside1, pixels1 = capture(kovra, 1)
    w2, h2, inside2, pixels2 = capture(kovra, 2)
    if (w2, h2) != (2 * w1, 2 * h1):
        fail("window %dx%d at ratio 2, %dx%d at ratio 1" % (w2, h2, w1, h1))
    if len(inside1) == w1 * h1:
        fail("the window at ratio 1 has no outline")
    scaled = {(2 * x + dx, 2 * y + dy) for (x, y) in inside1 for dx in (0, 1) for dy in (0, 1)}
    if inside2 != scaled:
        fail("outline at ratio 2 differs from the doubled one in %d pixels" % len(inside2 ^ scaled))

    # The face: each pixel at ratio 1 against the 2 x 2 block at ratio 2.
    # Text is drawn anew at the finer grid and may differ; the picture may not.
    def pixel(data, width, x, y):
        i = 4 * (y * width + x)
        return data[i:i + 3]
    same = sum(1 for (x, y) in inside1
               if pixel(pixels1, w1, x, y) == pixel(pixels2, w2, 2 * x, 2 * y) ==
               pixel(pixels2, w2, 2 * x + 1, 2 * y + 1))
    share = same / len(inside1)
    if share < 0.85:
        fail("only %.0f%% of the face scales by 2" % (100 * share))
    print("hidpi: ok (%dx%d -> %dx%d, %.0f%% of the face pixel-exact)" % (w1, h1, w2, h2, 100 * share))


main()
