#!/usr/bin/python3
"""Kovra's window on a real X server: its X shape covers exactly the opaque
pixels of the built-in skin picture, and a click on "?" opens the about box.

Usage (under scripts/with-xvfb): x_window_check.py KOVRA_BINARY SKIN_PNG
"""
import os
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import shape


def opaque_pixels(png):
    """The pixels whose colour differs from that of pixel (0, 0)."""
    size = subprocess.run(["identify", "-format", "%w %h", png], check=True,
                          capture_output=True, text=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    assert len(rgba) == w * h * 4, "unexpected pixel data"
    key = rgba[0:4]
    return w, h, {(i % w, i // w) for i in range(w * h) if rgba[4 * i:4 * i + 4] != key}


def windows(d):
    stack = [d.screen().root]
    while stack:
        win = stack.pop()
        yield win
        stack.extend(win.query_tree().children)


def find_window(d, accept, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for win in windows(d):
            try:
                name = win.get_wm_name()
                attrs = win.get_attributes()
            except Exception:  # the window went away meanwhile
                continue
            if attrs.map_state == X.IsViewable and accept(win, name or ""):
                return win
        time.sleep(0.1)
    return None


def main():
    kovra, png = sys.argv[1], sys.argv[2]
    w, h, expected = opaque_pixels(png)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1", QT_ACCESSIBILITY="0")
    proc = subprocess.Popen([kovra], env=env)
    failures = []
    try:
        d = display.Display()
        if not d.has_extension("SHAPE"):
            raise SystemExit("the X server has no SHAPE extension")

        def is_player(win, name):
            geo = win.get_geometry()
            cls = win.get_wm_class() or ()
            return "kovra" in cls and (geo.width, geo.height) == (w, h)

        player = find_window(d, is_player)
        if player is None:
            raise SystemExit("the player window was not mapped")
        rects = player.shape_get_rectangles(shape.SK.Bounding).rectangles
        covered = set()
        for r in rects:
            for y in range(r.y, r.y + r.height):
                for x in range(r.x, r.x + r.width):
                    covered.add((x, y))
        if covered != expected:
            failures.append("shape covers %d pixels not in the picture's outline and misses %d"
                            % (len(covered - expected), len(expected - covered)))

        # "?" lies at 200, 73, 17 x 17 on the window.
        subprocess.run(["xdotool", "mousemove", "--window", str(player.id), "208", "81",
                        "click", "1"], check=True)
        about = find_window(d, lambda win, name: name == "About & Stuff", timeout=10)
        if about is None:
            failures.append("a click on ? opened no window titled 'About & Stuff'")
    finally:
        proc.kill()
        proc.wait()
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("shape of %d rectangles matches the %d opaque pixels; about box opened"
          % (len(rects), len(expected)))


if __name__ == "__main__":
    main()
