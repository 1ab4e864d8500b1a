#!/usr/bin/python3
"""On a real X server: skins whose outline needs far more rectangles than fit
into one X request (a one-pixel checkerboard, an ordered-dither gradient) give
the window exactly their outline, not an empty, invisible shape.

Usage (under scripts/with-xvfb): x_outline_check.py SKINXHOST
Writes the pictures and skin files into a temporary data folder and runs
x_shape_check.py on each.
"""
import os
import struct
import subprocess
import sys
import tempfile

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


def main():
    host = sys.argv[1]
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x_shape_check.py")
    failed = False
    with tempfile.TemporaryDirectory() as data:
        skins = os.path.join(data, "kovra", "skins")
        os.makedirs(skins)
        env = dict(os.environ, XDG_DATA_HOME=data)
        for name, width, height, pixel in [("checker", 300, 300, checkerboard),
                                           ("dither", 400, 300, dithered)]:
            picture = os.path.join(skins, name + ".bmp")
            skin = os.path.join(skins, name + ".kvs")
            write_bmp(picture, width, height, pixel)
            with open(skin, "wb") as f:
                f.write(b"&H060A8FF&\r\n&H022222B&\r\n" + name.encode() + b".bmp\r\n")
            result = subprocess.run([sys.executable, check, host, skin, picture], env=env,
                                    capture_output=True, text=True, timeout=60)
            print("%s %dx%d: %s" % (name, width, height, result.stdout.strip()))
            failed = failed or result.returncode != 0
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
