"""wayland_check.py BACKGROUND.png SHOT.png OUTLINE [SCALE]: the pixels of the
screenshot that differ from the empty desktop are the window's; they must be
exactly the outline that the X server shapes at 1 (OUTLINE, as scale_check.py
--outline writes it) scaled by SCALE as the X checks scale it, moved to
where the compositor put the window. A cut-out pixel that is not transparent
shows up as a pixel outside the outline."""
import subprocess
import sys

from scale_check import scaled_outline


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), raw


def main():
    w, h, empty = load(sys.argv[1])
    w2, h2, shot = load(sys.argv[2])
    if (w, h) != (w2, h2):
        fail("screenshots of different sizes")
    window = {(i // 3 % w, i // 3 // w) for i in range(0, len(shot), 3) if shot[i:i + 3] != empty[i:i + 3]}
    if not window:
        fail("no window on the screen")
    left = min(x for x, _ in window)
    top = min(y for _, y in window)
    seen = {(x - left, y - top) for x, y in window}
    with open(sys.argv[3]) as f:
        lines = f.read().splitlines()
    width, height = map(int, lines[0].split()[1:])
    outline = {tuple(map(int, line.split())) for line in lines[1:] if line.strip()}
    scale = float(sys.argv[4]) if len(sys.argv) > 4 else 1
    outline, _, _ = scaled_outline(outline, width, height, scale)
    oleft = min(x for x, _ in outline)
    otop = min(y for _, y in outline)
    expected = {(x - oleft, y - otop) for x, y in outline}
    extra = len(seen - expected)
    missing = len(expected - seen)
    # A window pixel may by chance have the desktop's colour; allow a few.
    if extra > 0 or missing > len(expected) // 100:
        fail("window pixels: %d outside the outline, %d of %d inside it missing"
             % (extra, missing, len(expected)))
    print("wayland: outline exact and transparent at %s (%d pixels)" % (scale, len(seen)))


main()
