"""Drives a running Kovra the way a screen reader does, over AT-SPI: every
label button is a push button named by its caption whose press runs its
command, and the status text and the counter follow playback."""
import subprocess
import sys
import time

import pyatspi

LABEL_BUTTONS = {"Open", "Play", "Stop", "Pause", "Resume", "No Loop", "ID3 Tags",
                 "Skin", "Playlist Editor", "_", "?", "X", "2.2b"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            value = probe()
            if value:
                return value
        except Exception:  # the tree changes while it is read
            pass
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def kovra_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower() == "kovra":
            return app
    return None


def buttons(app):
    return {a.name: a for a in walk(app) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON}


def press(accessible):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail(accessible.name + " has no Press action")


def label_named(app, name):
    for a in walk(app):
        if a.getRole() == pyatspi.ROLE_LABEL and a.name == name:
            return a
    return None


def main():
    song_uri = sys.argv[1]
    app = wait_for("kovra on the accessibility bus", kovra_app)
    found = wait_for("the label buttons", lambda: buttons(app) if LABEL_BUTTONS <= set(buttons(app)) else None)
    status = wait_for("the status text", lambda: label_named(app, "Status"))
    counter = wait_for("the counter", lambda: label_named(app, "0 / 0"))

    # The loop label's name follows its caption.
    loop = found["No Loop"]
    press(loop)
    wait_for("the loop label to read Loop", lambda: loop.name == "Loop", 5)
    press(loop)
    wait_for("the loop label to read No Loop", lambda: loop.name == "No Loop", 5)

    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.kovra",
                    "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri",
                    "string:" + song_uri], check=True, stdout=subprocess.DEVNULL)
    wait_for("Playing... in the status text", lambda: status.name == "Playing...")
    wait_for("the counter to count", lambda: "\\" in counter.name)

    press(found["Pause"])
    wait_for("Paused in the status text", lambda: status.name == "Paused", 5)
    press(found["Play"])
    wait_for("Playing... again", lambda: status.name == "Playing...", 5)
    press(found["Stop"])
    wait_for("Stopped in the status text", lambda: status.name == "Stopped", 5)
    print("atspi: ok")


if __name__ == "__main__":
    main()
