#!/usr/bin/python3
"""On a real X server over a desktop of one known colour: the soft edge of a
PNG skin picture with transparency of its own is painted opaque, in the
picture's own colour, while no compositing manager runs (the X server would
show a translucent pixel as if over black), and blended with the desktop
while one runs (xcompmgr). Pixels below half alpha are cut either way.

Usage: x_blend_check.py SKINXHOST
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import X, Xatom, display

WIDTH, HEIGHT = 61, 49
COLOUR = (230, 60, 20)
DESKTOP = (40, 200, 220)
WINDOW_AT = (50, 40)  # where skinxhost puts its window


def alpha(x, y):
    """Falls from 255 to 0 over eight pixels round a circle."""
    r = math.hypot(x - 30.0, y - 24.0)
    return max(0, min(255, round((23.0 - r) / 8.0 * 255)))


def write_png(path):
    rows = b"".join(b"\0" + b"".join(bytes(COLOUR + (alpha(x, y),)) for x in range(WIDTH))
                    for y in range(HEIGHT))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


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
    """The screen where the window is, once two grabs in a row agree."""
    root = d.screen().root
    previous = None
    deadline = time.time() + 20
    while time.time() < deadline:
        time.sleep(0.4)
        data = root.get_image(WINDOW_AT[0], WINDOW_AT[1], WIDTH, HEIGHT, X.ZPixmap,
                              0xFFFFFFFF).data
        if data == previous:
            break
        previous = data

    def at(x, y):
        b, g, r = data[(y * WIDTH + x) * 4:(y * WIDTH + x) * 4 + 3]
        return r, g, b
    return at


def show_skin(host, kvs, env, d):
    proc = subprocess.Popen([host, kvs], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            text=True, env=env)
    try:
        words = proc.stdout.readline().split()
        if not words or words[0] != "shown":
            fail("the host did not show its window")
        proc.stdin.write("load\n")
        proc.stdin.flush()
        if proc.stdout.readline().strip() != "loaded":
            fail("the host did not load the skin")
        return grab(d)
    finally:
        try:
            proc.stdin.write("quit\n")
            proc.stdin.flush()
        except BrokenPipeError:
            pass
        proc.wait(timeout=10)


def check(at, blended):
    """Every pixel against what it should show; the largest difference."""
    worst = 0
    soft = 0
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
            soft += 128 <= a < 230
    return worst, soft


def compositor_runs(d):
    owner = d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0"))
    return owner != X.NONE and owner != 0


def main():
    host = sys.argv[1]
    d = display.Display()
    paint_desktop(d)
    with tempfile.TemporaryDirectory() as folder:
        skins = os.path.join(folder, "kovra", "skins")
        os.makedirs(skins)
        write_png(os.path.join(skins, "softedge.png"))
        kvs = os.path.join(folder, "softedge.kvs")
        with open(kvs, "w", newline="\r\n") as f:
            f.write("&H0FFFFFF&\n&H0000000&\nsoftedge.png\n")
        env = dict(os.environ, XDG_DATA_DIRS=folder)

        worst, soft = check(show_skin(host, kvs, env, d), blended=False)
        if worst > 2:
            fail("without a compositor a pixel is %d off the opaque picture" % worst)
        print("ok: without a compositor the %d soft pixels are opaque" % soft)

        compositor = subprocess.Popen(["xcompmgr"], stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 20
            while not compositor_runs(d):
                if time.time() > deadline or compositor.poll() is not None:
                    fail("xcompmgr did not start")
                time.sleep(0.1)
            at = show_skin(host, kvs, env, d)
            worst, soft = check(at, blended=True)
            if worst > 3:
                fail("with a compositor a pixel is %d off the blend over the desktop" % worst)
            # The blend is no accident of colours: the edge differs from both.
            x = next(x for x in range(WIDTH) if 140 <= alpha(x, 24) < 200)
            if at(x, 24) == COLOUR or at(x, 24) == DESKTOP:
                fail("the soft edge at (%d, 24) shows %s" % (x, at(x, 24)))
            print("ok: with a compositor the %d soft pixels blend with the desktop" % soft)
        finally:
            compositor.terminate()
            compositor.wait(timeout=10)


if __name__ == "__main__":
    main()
