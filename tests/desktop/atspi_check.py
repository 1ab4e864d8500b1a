"""Drives a running Kovra the way a screen reader does, over AT-SPI: every
label button is a push button named by its caption whose press runs its
command, the status text and the counter follow playback, the volume bar
and the knob are sliders that speak their values and tell of changes, Tab
walks the controls, and nothing hidden is in the tree."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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


def label_named(app, name, role=pyatspi.ROLE_LABEL):
    for a in walk(app):
        if a.getRole() == role and a.name == name:
            return a
    return None


def slider(app, name):
    for a in walk(app):
        if a.getRole() == pyatspi.ROLE_SLIDER and a.name == name:
            return a
    return None


def pump(seconds):
    deadline = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < deadline:
        if not context.iteration(False):
            time.sleep(0.005)


def check_sliders(app):
    volume = wait_for("the Volume slider", lambda: slider(app, "Volume"))
    position = wait_for("the Position slider", lambda: slider(app, "Position"))
    value = volume.queryValue()
    if (value.currentValue, value.minimumValue, value.maximumValue) != (-5, -50, -1):
        fail("volume slider reads %s of %s to %s" % (value.currentValue, value.minimumValue,
                                                      value.maximumValue))
    if volume.description != "\u22125 dB":
        fail("volume slider says %r" % volume.description)
    if position.description != "No song":
        fail("position slider before a song says %r" % position.description)

    # A change of the volume reaches a listening screen reader.
    heard = []
    listener = lambda event: heard.append((event.source, time.monotonic()))
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-value")
    pump(0.3)
    asked = time.monotonic()
    value.currentValue = -12
    deadline = time.time() + 5
    while time.time() < deadline and not any(source == volume for source, _ in heard):
        pump(0.01)
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-value")
    told = [at for source, at in heard if source == volume]
    if not told:
        fail("no value-change event for the volume slider")
    print("atspi: volume change told after %.0f ms" % ((told[0] - asked) * 1000))
    wait_for("the volume slider to say -12 dB", lambda: volume.description == "\u221212 dB", 5)
    return volume, position


def focused(app):
    for a in walk(app):
        if a.getState().contains(pyatspi.STATE_FOCUSED):
            return a
    return None


def check_tabs(app):
    window = subprocess.run(["xdotool", "search", "--name", "^Kovra"], capture_output=True,
                            text=True).stdout.split()
    if not window:
        fail("no Kovra window on the X screen")
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
    wait_for("the volume bar to hold the focus",
             lambda: (focused(app) or app).name == "Volume", 5)
    expected = ["Position", "Playlist Editor", "Skin", "_", "?", "X", "2.2b", "Open", "Play",
                "Stop", "Pause", "Resume", "No Loop", "ID3 Tags", "Volume"]
    for name in expected:
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        wait_for("the focus on " + name, lambda: (focused(app) or app).name == name, 5)


def check_nothing_hidden(app):
    for a in walk(app):
        state = a.getState()
        if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LABEL,
                           pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_SLIDER,
                           pyatspi.ROLE_NOTIFICATION) and \
                not state.contains(pyatspi.STATE_SHOWING):
            fail("hidden %s %r in the tree" % (a.getRoleName(), a.name))


def main():
    song_uri = sys.argv[1]
    app = wait_for("kovra on the accessibility bus", kovra_app)
    found = wait_for("the label buttons", lambda: buttons(app) if LABEL_BUTTONS <= set(buttons(app)) else None)
    # The status text is a notification, told at its changes.
    status = wait_for("the status text",
                      lambda: label_named(app, "Status", pyatspi.ROLE_NOTIFICATION))
    counter = wait_for("the counter", lambda: label_named(app, "0 / 0"))

    check_nothing_hidden(app)
    check_sliders(app)
    check_tabs(app)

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
    # The knob is moved from the screen reader too, and then says where the
    # song is.
    position = slider(app, "Position")
    wait_for("the position slider to have the song's length",
             lambda: position.queryValue().maximumValue > 1, 5)
    position.queryValue().currentValue = 1
    wait_for("the position slider to say where the song is",
             lambda: re.fullmatch(r"0:01 of 0:\d\d", position.description), 5)
    press(found["Stop"])
    wait_for("Stopped in the status text", lambda: status.name == "Stopped", 5)
    print("atspi: ok")


if __name__ == "__main__":
    main()
