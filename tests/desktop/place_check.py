"""place_check.py KOVRA: the remembered window place on the X server in DISPLAY
(no window manager, so nothing but Kovra places the window). A place kept at
device pixel ratio 1 comes back there at 1; at QT_SCALE_FACTOR=2 the same
place would leave most of the doubled window off the screen, so the window
is left where the window system puts a new one."""
import os
import sys
import tempfile
import time

from Xlib import display

from xkovra import Kovra, fail


def main():
    kovra = sys.argv[1]
    config = tempfile.mkdtemp()
    conf = os.path.join(config, "kovra", "kovra.conf")
    os.makedirs(os.path.dirname(conf))
    open(conf, "w").close()  # the file's being there is the user's yes
    env = {"XDG_CONFIG_HOME": config}

    root = display.Display().screen()
    screen_w, screen_h = root.width_in_pixels, root.height_in_pixels
    # Its middle lies on the screen at 2 as well, but not half of it.
    place = (screen_w * 2 // 5, screen_h * 2 // 5)

    first = Kovra(kovra, 1, env)
    first.window.configure(x=place[0], y=place[1])
    first.d.sync()
    deadline = time.time() + 10
    while "position" not in open(conf).read() and time.time() < deadline:
        time.sleep(0.2)
    kept = open(conf).read()
    first.stop()
    if "screen=" not in kept or "position=@Point(%d %d)" % place not in kept:
        fail("kept %r for a window moved to %s" % (kept, place))

    again = Kovra(kovra, 1, env)
    x, y, _, _ = again.geometry()
    again.stop()
    if (x, y) != place:
        fail("at ratio 1 the window came back at %s, not %s" % ((x, y), place))

    scaled = Kovra(kovra, 2, env)
    x, y, w, h = scaled.geometry()
    scaled.stop()
    if x < 0 or y < 0 or x + w > screen_w or y + h > screen_h:
        fail("at ratio 2 the window lies at %d,%d %dx%d on a %dx%d screen" %
             (x, y, w, h, screen_w, screen_h))
    print("place: ok (%s at 1; %d,%d %dx%d at 2)" % (place, x, y, w, h))


main()
