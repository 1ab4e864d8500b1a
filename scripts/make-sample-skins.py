#!/usr/bin/env python3
"""Writes Kovra's sample skins into player/skins/: for each a skin file
(.kvs) and its picture, in three picture kinds and sizes.

  ember    300 x 250 Windows bitmap, light orange on warm charcoal
  glacier  234 x 202 GIF, navy on ice blue
  meadow   260 x 220 enhanced metafile, cream on forest green

The labels of the player window keep their pixel places on every picture,
so each face keeps the area of the controls (x 20 to 236, y 66 to 204)
plain and calm behind them. Every picture's top-left pixel
has the colour that is cut out of the window. Bitmaps are drawn by
ImageMagick without anti-aliasing, so that colour stays exact; the
metafile is written record by record here.

Usage: scripts/make-sample-skins.py [OUTPUT_DIR]
"""
import os
import struct
import subprocess
import sys


def literal(rgb):
    """The skin file's colour literal of an "#RRGGBB" colour (0x00BBGGRR)."""
    r, g, b = (int(rgb[i:i + 2], 16) for i in (1, 3, 5))
    return "&H%07X&" % (b << 16 | g << 8 | r)


def write_skin(out, name, fore, back, picture):
    text = "\r\n".join([literal(fore), literal(back), picture]) + "\r\n"
    with open(os.path.join(out, name + ".kvs"), "wb") as f:
        f.write(text.encode("utf-8"))


def magick(out, picture, size, key, draws, kind):
    args = ["convert", "-size", "%dx%d" % size, "xc:" + key, "+antialias"]
    for fill, shape in draws:
        args += ["-fill", fill, "-stroke", "none", "-draw", shape]
    if kind == "bmp":
        args += ["-type", "TrueColor", "BMP3:" + os.path.join(out, picture)]
    else:
        args += ["+dither", "GIF:" + os.path.join(out, picture)]
    subprocess.run(args, check=True)


def ember(out):
    grille = []
    for cy in range(112, 236, 14):
        for cx in (252, 266, 280):
            grille.append(("#151010", "circle %d,%d %d,%d" % (cx, cy, cx + 4, cy)))
    bars = []
    for i, h in enumerate([14, 22, 30, 18, 26, 12, 28, 20, 16, 24, 30, 10, 22, 18, 26, 14]):
        x = 64 + i * 11
        bars.append(("#FF9A3C" if h < 26 else "#FFD27A", "rectangle %d,%d %d,48" % (x, 48 - h, x + 6)))
    draws = [
        ("#2B2222", "roundrectangle 6,40 293,243 18,18"),
        ("#3A2D2A", "roundrectangle 40,6 260,62 14,14"),
        ("#14100F", "roundrectangle 54,14 246,54 6,6"),
        *bars,
        ("#4A3530", "roundrectangle 128,66 240,100 8,8"),
        ("#1E1818", "roundrectangle 90,92 231,175 10,10"),
        ("#FF9A3C", "rectangle 20,230 236,232"),
        *grille,
    ]
    magick(out, "ember.bmp", (300, 250), "#FF00FF", draws, "bmp")
    write_skin(out, "ember", "#FFA860", "#2B2222", "ember.bmp")


def glacier(out):
    draws = [
        ("#B8D4E8", "polygon 1,62 40,24 70,46 112,6 150,40 186,18 233,62"),
        ("#FFFFFF", "polygon 100,17 112,6 124,17 118,15 112,19 106,15"),
        ("#FFFFFF", "polygon 178,23 186,18 194,23 186,25"),
        ("#DCEBF5", "roundrectangle 1,54 233,201 12,12"),
        ("#C4DCEE", "roundrectangle 130,66 233,100 8,8"),
        ("#EEF6FB", "roundrectangle 92,92 229,173 8,8"),
        ("#9CC3DE", "rectangle 12,60 222,61"),
    ]
    magick(out, "glacier.gif", (234, 202), "#000000", draws, "gif")
    write_skin(out, "glacier", "#1B3A5C", "#DCEBF5", "glacier.gif")


class Emf:
    """An enhanced metafile of filled shapes without outlines, in pixels of a
    96 dpi reference device."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.record(37, struct.pack("<I", 0x80000008))  # select the null pen

    def record(self, kind, body):
        self.records.append(struct.pack("<II", kind, 8 + len(body)) + body)

    def brush(self, rgb):
        r, g, b = (int(rgb[i:i + 2], 16) for i in (1, 3, 5))
        self.record(39, struct.pack("<IIII", 1, 0, b << 16 | g << 8 | r, 0))
        self.record(37, struct.pack("<I", 1))

    def done_brush(self):
        self.record(40, struct.pack("<I", 1))

    def rect(self, rgb, l, t, r, b):
        self.brush(rgb)
        self.record(43, struct.pack("<iiii", l, t, r, b))
        self.done_brush()

    def round_rect(self, rgb, l, t, r, b, radius):
        self.brush(rgb)
        self.record(44, struct.pack("<iiiiii", l, t, r, b, radius, radius))
        self.done_brush()

    def ellipse(self, rgb, l, t, r, b):
        self.brush(rgb)
        self.record(42, struct.pack("<iiii", l, t, r, b))
        self.done_brush()

    def polygon(self, rgb, points):
        self.brush(rgb)
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        body = struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(points))
        body += b"".join(struct.pack("<hh", x, y) for x, y in points)
        self.record(86, body)
        self.done_brush()

    def data(self):
        self.record(14, struct.pack("<III", 0, 16, 20))
        body = b"".join(self.records)
        w, h = self.width, self.height
        header = struct.pack(
            "<II4i4iIIIIHHIIIiiii", 1, 88, 0, 0, w - 1, h - 1, 0, 0,
            w * 2540 // 96 - 1, h * 2540 // 96 - 1, 0x464D4520, 0x10000,
            88 + len(body), len(self.records) + 1, 2, 0, 0, 0, 0, 960, 960, 254, 254)
        return header + body


def meadow(out):
    m = Emf(260, 220)
    m.rect("#FF00FF", 0, 0, 262, 222)
    m.ellipse("#F2C94C", 196, 4, 246, 54)
    m.ellipse("#6E9A52", -30, 22, 150, 120)
    m.ellipse("#4E7A3F", 90, 34, 250, 130)
    m.round_rect("#2F4A2B", 4, 46, 257, 217, 28)
    m.round_rect("#3C5E37", 128, 66, 243, 101, 12)
    m.round_rect("#243A21", 90, 92, 232, 176, 14)
    for x in range(20, 240, 18):
        m.polygon("#5C8C45", [(x, 212), (x + 6, 200), (x + 12, 212)])
    with open(os.path.join(out, "meadow.emf"), "wb") as f:
        f.write(m.data())
    write_skin(out, "meadow", "#F3EBC8", "#2F4A2B", "meadow.emf")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "player", "skins")
    os.makedirs(out, exist_ok=True)
    ember(out)
    glacier(out)
    meadow(out)


if __name__ == "__main__":
    main()
