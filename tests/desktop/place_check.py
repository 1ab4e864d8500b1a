"""place_check.py KOVRA: the remembered window place on the X server in DISPLAY
(no window manager, so nothing but Kovra places the window). A place kept at
device pixel ratio 1 comes back there at 1; at QT_SCALE_FACTOR=2 the same
place would leave most of the doubled window off the screen, so the window
is left where the window system puts a new one."""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, display


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def viewable_window_of(d, pid):
    atom = d.intern_atom("_NET_WM_PID")
    stack = [d.screen().root]
    while stack:
        window = stack.pop()
        try:
            prop = window.get_full_property(atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid and window.get_attributes().map_state == X.IsViewable:
                return window
            stack.extend(window.query_tree().children)
        except Exception:  # windows come and go while we look
            pass
    return None


class Kovra:
    def __init__(self, kovra, config, scale):
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        env.pop("QT_SCALE_FACTOR", None)
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        self.proc = subprocess.Popen([kovra], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.d = display.Display()
        self.window = None
        deadline = time.time() + 60
        while self.window is None and time.time() < deadline:
            time.sleep(0.2)
            self.window = viewable_window_of(self.d, self.proc.pid)
        if self.window is None:
            self.stop()
            fail("no Kovra window at scale %s" % scale)

    def geometry(self):
        g = self.window.get_geometry()
        pos = self.window.translate_coords(self.d.screen().root, 0, 0)
        return -pos.x, -pos.y, g.width, g.height

    def stop(self):
        self.d.close()
        self.proc.terminate()
        self.proc.wait(10)


def main():
    kovra = sys.argv[1]
    config = tempfile.mkdtemp()
    conf = os.path.join(config, "kovra", "kovra.conf")
    os.makedirs(os.path.dirname(conf))
    open(conf, "w").close()  # the file's being there is the user's yes

    root = display.Display().screen()
    screen_w, screen_h = root.width_in_pixels, root.height_in_pixels
    # Its middle lies on the screen at 2 as well, but not half of it.
    place = (screen_w * 2 // 5, screen_h * 2 // 5)

    first = Kovra(kovra, config, 1)
    first.window.configure(x=place[0], y=place[1])
    first.d.sync()
    deadline = time.time() + 10
    while "position" not in open(conf).read() and time.time() < deadline:
        time.sleep(0.2)
    kept = open(conf).read()
    first.stop()
    if "screen=" not in kept or "position=@Point(%d %d)" % place not in kept:
        fail("kept %r for a window moved to %s" % (kept, place))

    again = Kovra(kovra, config, 1)
    x, y, _, _ = again.geometry()
    again.stop()
    if (x, y) != place:
        fail("at ratio 1 the window came back at %s, not %s" % ((x, y), place))

    scaled = Kovra(kovra, config, 2)
    x, y, w, h = scaled.geometry()
    scaled.stop()
    if x < 0 or y < 0 or x + w > screen_w or y + h > screen_h:
        fail("at ratio 2 the window lies at %d,%d %dx%d on a %dx%d screen" %
             (x, y, w, h, screen_w, screen_h))
    print("place: ok (%s at 1; %d,%d %dx%d at 2)" % (place, x, y, w, h))


main()
