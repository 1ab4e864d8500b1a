#!/usr/bin/python3
"""On a real X server: skins whose outline needs far more rectangles than fit
into one X request (a one-pixel checkerboard, an ordered-dither gradient) give
the window exactly their outline, not an empty, invisible shape; a small
outline and a one-colour picture loaded after them replace that outline.

Usage (under scripts/with-xvfb): x_outline_check.py SKINXHOST
Writes the pictures and skin files into a temporary data folder.
"""
import os
import struct
import subprocess
import sys
import tempfile

from Xlib import display

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from x_shape_check import bitmap_outline, shape_pixels, stop  # noqa: E402

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def write_bmp(path, width, height, pixel):
    """An uncompressed bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        data += row + b"\0" * (stride - len(row))
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def checkerboard(x, y):
    return WHITE if (x + y) % 2 == 0 else BLACK


def dithered(x, y):
    """A diagonal gradient from white to black, ordered-dithered."""
    level = (x + y * 0.5) / 550 * 16
    return BLACK if level > BAYER[y % 4][x % 4] + 0.5 else WHITE


def small(x, y):
    """A 40 x 30 black block on white: one band of rectangles."""
    return BLACK if 5 <= x < 45 and 5 <= y < 35 else WHITE


def plain(x, y):
    return WHITE


# In loading order: each outline must replace the one before it.
SKINS = [("checker", 300, 300, checkerboard), ("dither", 400, 300, dithered),
         ("small", 50, 40, small), ("checker2", 300, 300, checkerboard),
         ("plain", 120, 80, plain)]


def main():
    host = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as data:
        skins = os.path.join(data, "kovra", "skins")
        os.makedirs(skins)
        loads = []
        for name, width, height, pixel in SKINS:
            picture = os.path.join(skins, name + ".bmp")
            skin = os.path.join(skins, name + ".kvs")
            write_bmp(picture, width, height, pixel)
            with open(skin, "wb") as f:
                f.write(b"&H060A8FF&\r\n&H022222B&\r\n" + name.encode() + b".bmp\r\n")
            loads.append((name, skin, picture))
        env = dict(os.environ, XDG_DATA_HOME=data)
        proc = subprocess.Popen([host] + [skin for _, skin, _ in loads], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            words = proc.stdout.readline().split()
            assert words and words[0] == "shown", "the host did not show its window"
            window = display.Display().create_resource_object("window", int(words[1]))
            for name, _, picture in loads:
                proc.stdin.write("load\n")
                proc.stdin.flush()
                assert proc.stdout.readline().strip() == "loaded", "the host did not load " + name
                width, height, expected = bitmap_outline(picture)
                if not expected:  # one colour: the whole window shows
                    expected = {(x, y) for y in range(height) for x in range(width)}
                geometry = window.get_geometry()
                got = shape_pixels(window)
                if (geometry.width, geometry.height) != (width, height):
                    failures.append("%s: size %dx%d, not %dx%d" % (
                        name, geometry.width, geometry.height, width, height))
                if got != expected:
                    failures.append("%s: the shape differs from the outline in %d pixels "
                                    "(%d opaque)" % (name, len(got ^ expected), len(expected)))
                else:
                    print("ok: %s %dx%d, %d pixels exact" % (name, width, height, len(got)))
        finally:
            stop(proc)
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
