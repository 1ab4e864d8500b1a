#!/usr/bin/python3
"""Draws Kovra's built-in skin picture: player/resources/builtin-skin.png.

The body is the union of a speaker pod, a main plate and a raised title tab,
drawn without anti-aliasing on a magenta key colour, so every pixel is either
exactly the key (cut away) or clearly part of the body: no fringe. The labels
of the player window sit on the plate at fixed places; the panels drawn here
are laid out around them.

Run: /usr/bin/python3 scripts/make-builtin-skin.py [OUTPUT]
"""
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 238, 206
KEY = (255, 0, 255)
OUTLINE = (38, 42, 60)
BEVEL = (240, 242, 248)
PLATE = (204, 209, 220)
TITLE = (180, 188, 206)
PANEL = (222, 226, 236)
POD = (84, 90, 108)
POD_RING = (62, 66, 82)
CAP = (168, 174, 190)
CAP_LIGHT = (232, 236, 244)

POD_CENTRE, POD_RADIUS = (62, 40), 38


def circle(draw, centre, radius, **kw):
    x, y = centre
    draw.ellipse((x - radius, y - radius, x + radius, y + radius), **kw)


def body_mask():
    mask = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(mask)
    circle(d, POD_CENTRE, POD_RADIUS, fill=255)
    d.rounded_rectangle((6, 62, W - 1, H - 1), radius=18, fill=255)
    d.rounded_rectangle((126, 52, W - 1, 104), radius=12, fill=255)
    return mask


def eroded(mask, times):
    for _ in range(times):
        mask = mask.filter(ImageFilter.MinFilter(3))
    return mask


def draw(out):
    img = Image.new("RGB", (W, H), KEY)
    mask = body_mask()
    inner2, inner3 = eroded(mask, 2), eroded(mask, 3)
    img.paste(OUTLINE, mask=mask)
    img.paste(BEVEL, mask=inner2)
    img.paste(PLATE, mask=inner3)

    d = ImageDraw.Draw(img)
    # Title strip behind "Kovra _ ? X" and the version.
    d.rounded_rectangle((131, 58, W - 6, 99), radius=8, fill=TITLE, outline=OUTLINE)
    # Button column behind the commands.
    d.rounded_rectangle((18, 84, 80, 202), radius=6, fill=PANEL, outline=TITLE)
    # Volume and play-time panel inside the rounded frame the window draws.
    d.rounded_rectangle((99, 99, 222, 166), radius=8, fill=PANEL)
    # Speaker pod: grille rings around a metal cap.
    circle(d, POD_CENTRE, POD_RADIUS - 4, fill=POD, outline=OUTLINE)
    for r in range(POD_RADIUS - 8, 10, -5):
        circle(d, POD_CENTRE, r, outline=POD_RING, width=2)
    circle(d, POD_CENTRE, 9, fill=CAP, outline=OUTLINE)
    circle(d, (POD_CENTRE[0] - 3, POD_CENTRE[1] - 3), 2, fill=CAP_LIGHT)

    # Nothing but the cut-away may come near the key colour.
    key_pixels = 0
    for y in range(H):
        for x in range(W):
            p = img.getpixel((x, y))
            if p == KEY:
                key_pixels += 1
            elif sum(abs(a - b) for a, b in zip(p, KEY)) < 200:
                raise SystemExit(f"near-key colour {p} at {x},{y}")
    assert img.getpixel((0, 0)) == KEY and key_pixels > 0
    img.save(out, optimize=True)


if __name__ == "__main__":
    root = Path(__file__).resolve().parent.parent
    draw(sys.argv[1] if len(sys.argv) > 1 else root / "player/resources/builtin-skin.png")
