"""scale_check.py [--outline] KOVRA: Kovra on the X server in DISPLAY at each
QT_SCALE_FACTOR of SCALES, over a desktop of one known colour. At every
scale the window is the one at 1 scaled: its size rounded as Qt rounds, its
X shape the outline at 1 with each device pixel taken from the picture pixel
under its centre (the built-in picture is pixel art, scaled sharp: exact to
the device pixel at every scale), every pixel the shape lets through
painted opaque, the screen showing the face there and the desktop around
it, a size a window manager keeps, and a click on either side of the edge
landing on the side it is painted on."""
import math
import sys
import time

from Xlib import X
from Xlib.ext import xtest

from xkovra import Kovra, fail

SCALES = (1, 1.25, 1.5, 1.75, 2)
DESKTOP = (0x12, 0xF3, 0xA6)


def qround(value):
    return int(math.floor(value + 0.5))


def scaled_outline(outline, width, height, scale):
    """`outline` (at 1, width x height) at `scale`: each device pixel is the
    picture pixel under its centre."""
    w, h = qround(width * scale), qround(height * scale)

    def source(d, n):
        return min(n - 1, int(math.floor((d + 0.5) / scale)))
    xs = [source(x, width) for x in range(w)]
    ys = [source(y, height) for y in range(h)]
    return {(x, y) for y in range(h) for x in range(w) if (xs[x], ys[y]) in outline}, xs, ys


def neighbours(p):
    x, y = p
    return ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))


def kept_size(k, width, height):
    """A window manager that keeps to the window's resize steps keeps its
    size: the size is the base size plus whole steps."""
    hints = k.window.get_wm_normal_hints()
    if not hints or not hints.flags & 64:  # PResizeInc
        return True
    base = (hints.base_width, hints.base_height) if hints.flags & 256 else (0, 0)  # PBaseSize
    return all(inc <= 0 or (size - b) % inc == 0
               for size, b, inc in ((width, base[0], hints.width_inc),
                                    (height, base[1], hints.height_inc)))


def painted_opaque(k, width, height):
    """The pixels the window paints with alpha of 50 % or more, read from
    the window itself (an ARGB window keeps its own alpha; the X server
    keeps none outside the shape); None for a window without alpha."""
    if k.window.get_geometry().depth != 32:
        return None
    data = k.window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    return {(i // 4 % width, i // 4 // width) for i in range(3, len(data), 4) if data[i] >= 128}


def edge_samples(inside, width, height, count):
    """Up to `count` window pixels on each side of the outline's edge."""
    def within(p):
        return 0 <= p[0] < width and 0 <= p[1] < height
    inner = sorted(p for p in inside if any(q not in inside for q in neighbours(p) if within(q)))
    outer = sorted({q for p in inner for q in neighbours(p) if within(q) and q not in inside})
    return inner[::max(1, len(inner) // count)], outer[::max(1, len(outer) // count)]


def clicks(k, inner, outer):
    """Moves the pointer onto each pixel and asks the X server whose it is;
    presses the middle button (which the face ignores) on a few: those
    outside reach the desktop, those inside do not. Returns the misses."""
    x0, y0, _, _ = k.geometry()
    k.root.change_attributes(event_mask=X.ButtonPressMask)
    misses = []
    for points, inside in ((inner, True), (outer, False)):
        for n, (x, y) in enumerate(points):
            xtest.fake_input(k.d, X.MotionNotify, x=x0 + x, y=y0 + y)
            k.d.sync()
            child = k.root.query_pointer().child
            on_kovra = bool(child) and child.id == k.window.id
            if on_kovra != inside:
                misses.append(("pointer", inside, (x, y)))
            if n % 4:
                continue
            while k.d.pending_events():
                k.d.next_event()
            xtest.fake_input(k.d, X.ButtonPress, 2)
            xtest.fake_input(k.d, X.ButtonRelease, 2)
            k.d.sync()
            deadline = time.time() + (2 if not inside else 0.3)
            reached = False
            while time.time() < deadline and not reached:
                while k.d.pending_events():
                    if k.d.next_event().type == X.ButtonPress:
                        reached = True
                time.sleep(0.02)
            if reached == inside:
                misses.append(("click", inside, (x, y)))
    k.root.change_attributes(event_mask=0)
    return misses


def main():
    if sys.argv[1] == "--outline":
        # The outline at 1: "# width height", then one "x y" line per pixel
        # inside it.
        k = Kovra(sys.argv[2], 1)
        _, _, width, height = k.geometry()
        inside = k.outline()
        k.stop()
        print("#", width, height)
        for x, y in sorted(inside):
            print(x, y)
        return
    kovra = sys.argv[1]
    first = Kovra(kovra, 1)
    desktop = (DESKTOP[0] << 16) | (DESKTOP[1] << 8) | DESKTOP[2]
    first.root.change_attributes(background_pixel=desktop)
    first.root.clear_area(0, 0, 0, 0)
    first.d.sync()
    _, _, w1, h1 = first.geometry()
    outline1 = first.outline()
    face1 = first.screen_pixels()
    first.stop()
    if not outline1 or len(outline1) == w1 * h1:
        fail("the window at 1 has no outline")

    failures = []
    for scale in SCALES:
        k = Kovra(kovra, scale)
        try:
            _, _, w, h = k.geometry()
            row = "scale %s: %dx%d" % (scale, w, h)
            if (w, h) != (qround(w1 * scale), qround(h1 * scale)):
                failures.append("%s, not %dx%d" % (row, qround(w1 * scale), qround(h1 * scale)))
                continue
            expected, xs, ys = scaled_outline(outline1, w1, h1, scale)
            shaped = k.outline()
            pixel = k.screen_pixels()
            shown = {(x, y) for y in range(h) for x in range(w) if pixel(x, y) != DESKTOP}
            painted = painted_opaque(k, w, h)
            off = shaped ^ expected
            row += ", outline %d pixels off" % len(off)
            if off:
                failures.append(row)
            if not kept_size(k, w, h):
                failures.append("scale %s: a window manager would not keep %dx%d (%s)"
                                % (scale, w, h, k.window.get_wm_normal_hints()))
            if shown != shaped:
                failures.append("scale %s: the screen shows %d pixels the shape does not "
                                "cut as painted" % (scale, len(shown ^ shaped)))
            if painted is not None and painted != shaped:
                failures.append("scale %s: %d pixels inside the shape not painted opaque"
                                % (scale, len(shaped - painted)))
            # The face: each device pixel against the pixel at 1 it shows.
            # Text is drawn anew at the finer grid and may differ; the
            # picture may not, and a seam between the face and a control
            # shows as a line of pixels that differ.
            same = sum(1 for (x, y) in shaped & expected if pixel(x, y) == face1(xs[x], ys[y]))
            share = same / len(shaped & expected)
            row += ", face %.0f%% as at 1" % (100 * share)
            if share < 0.85:
                failures.append(row)
            inner, outer = edge_samples(shaped, w, h, 24)
            misses = clicks(k, inner, outer)
            row += ", %d+%d edge pixels pointed at, %d missed" % (len(inner), len(outer),
                                                                  len(misses))
            if misses:
                failures.append("scale %s: input off the painted edge at %s" % (scale, misses[:5]))
            print(row)
        finally:
            k.stop()
    if failures:
        fail("; ".join(failures))
    print("scale: ok")


if __name__ == "__main__":
    main()
