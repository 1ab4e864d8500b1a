#!/usr/bin/python3
"""On a real X server: a skin whose PNG picture has a soft round edge of its
own transparency gives the player window an X shape that is exactly the set
of pixels with alpha at 50 % or more, whatever the colours (the top-left
one included).

Usage: x_alpha_check.py SKINXHOST
"""
import math
import os
import subprocess
import sys
import tempfile

from Xlib import display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_shape_check import shape_pixels, write_rgba_png  # noqa: E402

WIDTH, HEIGHT = 121, 97


def pixel(x, y):
    """(r, g, b, a): alpha falls from 255 to 0 over six pixels round a
    circle; the colours vary, and the cut-away corner is not one colour."""
    r = math.hypot(x - 60.0, y - 48.0)
    alpha = max(0, min(255, round((46.0 - r) / 6.0 * 255)))
    return (255 - x * 2) & 255, (y * 3) & 255, (x * y) & 255, alpha


def main():
    host = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        skins = os.path.join(folder, "kovra", "skins")
        os.makedirs(skins)
        write_rgba_png(os.path.join(skins, "softround.png"), WIDTH, HEIGHT, pixel)
        kvs = os.path.join(folder, "softround.kvs")
        with open(kvs, "w", newline="\r\n") as f:
            f.write("&H060A8FF&\n&H022222B&\nsoftround.png\n")
        env = dict(os.environ, XDG_DATA_DIRS=folder)
        proc = subprocess.Popen([host, kvs], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                text=True, env=env)
        try:
            words = proc.stdout.readline().split()
            assert words and words[0] == "shown", "the host did not show its window"
            window = display.Display().create_resource_object("window", int(words[1]))
            proc.stdin.write("load\n")
            proc.stdin.flush()
            assert proc.stdout.readline().strip() == "loaded", "the host did not load the skin"
            geometry = window.get_geometry()
            seen = shape_pixels(window)
        finally:
            try:
                proc.stdin.write("quit\n")
                proc.stdin.flush()
            except BrokenPipeError:
                pass
            proc.wait(timeout=10)
    expected = {(x, y) for y in range(HEIGHT) for x in range(WIDTH) if pixel(x, y)[3] >= 128}
    soft = sum(1 for y in range(HEIGHT) for x in range(WIDTH) if 0 < pixel(x, y)[3] < 255)
    if (geometry.width, geometry.height) != (WIDTH, HEIGHT):
        print("FAIL: size %dx%d, not %dx%d" % (geometry.width, geometry.height, WIDTH, HEIGHT))
        sys.exit(1)
    if seen != expected:
        print("FAIL: the X shape differs from the alpha >= 50 %% set in %d pixels" %
              len(seen ^ expected))
        sys.exit(1)
    print("ok: the X shape is the alpha >= 50 %% set (%d pixels, %d soft)" % (len(seen), soft))


if __name__ == "__main__":
    main()
