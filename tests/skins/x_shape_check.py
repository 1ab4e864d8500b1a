#!/usr/bin/python3
"""On a real X server: the player window's X shape and size follow a skin
that is loaded, exactly as the skin's picture says (every pixel that has the
colour of the top-left pixel is cut away).

Usage: x_shape_check.py SKINXHOST SKIN.kvs PICTURE.bmp (a 24-bit bitmap)
"""
import struct
import subprocess
import sys
import zlib

from Xlib import display
from Xlib.ext import shape


def bitmap_outline(path):
    """(width, height, set of opaque (x, y)) of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    assert bpp == 24, "a 24-bit bitmap is expected"
    stride = (width * 3 + 3) & ~3
    bottom_up = height > 0
    height = abs(height)

    def pixel(x, y):
        row = height - 1 - y if bottom_up else y
        i = offset + row * stride + x * 3
        return data[i:i + 3]

    key = pixel(0, 0)
    opaque = {(x, y) for y in range(height) for x in range(width) if pixel(x, y) != key}
    return width, height, opaque


def write_rgba_png(path, width, height, pixel):
    """An 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y) = (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def shape_pixels(window):
    pixels = set()
    for r in window.shape_get_rectangles(shape.SK.Bounding).rectangles:
        for y in range(r.y, r.y + r.height):
            for x in range(r.x, r.x + r.width):
                pixels.add((x, y))
    return pixels


def stop(host):
    """Tells the host to quit and waits for it."""
    try:
        host.stdin.write("quit\n")
        host.stdin.flush()
    except BrokenPipeError:
        pass
    host.wait(timeout=10)


def main():
    host, skin, picture = sys.argv[1:4]
    width, height, expected = bitmap_outline(picture)
    proc = subprocess.Popen([host, skin], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    failures = []
    try:
        words = proc.stdout.readline().split()
        assert words and words[0] == "shown", "the host did not show its window"
        d = display.Display()
        window = d.create_resource_object("window", int(words[1]))
        before_geometry = window.get_geometry()
        before = shape_pixels(window)
        if (before_geometry.width, before_geometry.height) != (238, 206):
            failures.append("the window did not start at the built-in size")
        if not before:
            failures.append("the window had no shape before the load")

        proc.stdin.write("load\n")
        proc.stdin.flush()
        assert proc.stdout.readline().strip() == "loaded", "the host did not load the skin"
        after_geometry = window.get_geometry()
        after = shape_pixels(window)
        if (after_geometry.width, after_geometry.height) != (width, height):
            failures.append("size %dx%d, not the picture's %dx%d" % (
                after_geometry.width, after_geometry.height, width, height))
        if after != expected:
            failures.append("shape differs from the picture's outline in %d pixels" %
                            len(after ^ expected))
        if after == before:
            failures.append("the shape did not change")
    finally:
        stop(proc)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("ok: the X shape and size follow the skin's picture")


if __name__ == "__main__":
    main()
