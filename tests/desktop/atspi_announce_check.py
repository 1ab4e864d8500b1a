"""What a screen reader hears of Kovra without looking: each message box
and dialog comes as an activated alert or dialog named by its title, with
its text in labels, and takes the focus; the status is told as a notification at each
change of state and when asked with T, never at the counter's ticks."""
import re
import subprocess
import sys
import time

import pyatspi

from atspi_check import (LABEL_BUTTONS, buttons, fail, kovra_app, press, pump, wait_for,
                         walk)

EVENTS = ["window:activate", "object:state-changed:focused", "object:state-changed:showing"]


class Heard:
    """The events a screen reader gets, as (type, role, name, description)."""

    def __init__(self):
        self.events = []
        for kind in EVENTS:
            pyatspi.Registry.registerEventListener(self.listen, kind)

    def listen(self, event):
        try:
            if event.type.startswith("object:") and not event.detail1:
                return
            source = event.source
            self.events.append((event.type, source.getRoleName(), source.name,
                                source.description, source))
        except Exception:  # gone while it was read
            pass

    def wait(self, what, match, seconds=15):
        deadline = time.time() + seconds
        while time.time() < deadline:
            for event in self.events:
                if match(event):
                    return event
            pump(0.02)
        fail("no event for %s; heard %s" % (what, [e[:4] for e in self.events]))

    def clear(self):
        pump(0.2)
        self.events.clear()

    def wait_focus(self, what, role, name, seconds=15):
        """Waits until the object a screen reader was last told of taking the
        focus is `role` `name`, and has it still; returns it."""
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            focus = [e for e in self.events if e[0] == "object:state-changed:focused"]
            if focus:
                last = focus[-1]
                try:
                    if last[1:3] == (role, name) and \
                            last[4].getState().contains(pyatspi.STATE_FOCUSED):
                        return last[4]
                except Exception:  # gone while it was read
                    pass
            pump(0.02)
        fail("%s: the focus is on %s, not the %s %r" %
             (what, last[1:3] if last else "nothing told", role, name))


def mpris_open(uri):
    subprocess.run(["dbus-send", "--session", "--print-reply",
                    "--dest=org.mpris.MediaPlayer2.kovra", "/org/mpris/MediaPlayer2",
                    "org.mpris.MediaPlayer2.Player.OpenUri", "string:" + uri], check=True,
                   stdout=subprocess.DEVNULL)


def kovra_window():
    found = subprocess.run(["xdotool", "search", "--name", "^Kovra"], capture_output=True,
                           text=True).stdout.split()
    if not found:
        fail("no Kovra window on the X screen")
    return found[0]


def menu_open_location(heard):
    # The window's menu, walked with the keyboard to its second entry.
    window = kovra_window()
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    subprocess.run(["xdotool", "mousemove", "--window", window, "60", "100", "click", "3"],
                   check=True)
    heard.wait("the menu", lambda e: e[0] == "object:state-changed:showing" and
               e[1] == "popup menu")
    subprocess.run(["xdotool", "key", "Down", "Down", "Return"], check=True)


def close_with(window, button_name):
    for a in walk(window):
        if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == button_name:
            press(a)
            return
    fail("no %s button in %r" % (button_name, window.name))


def check_messages(app, heard, found):
    # What shows the message or dialog, the role and name it is announced
    # with, its text, the role and name of what takes the focus, and the
    # button that closes it.
    cases = [
        ("the About box", lambda: press(found["?"]), "alert", "About & Stuff",
         r"Kovra: a small skinnable audio player.*", ("push button", "OK"), "OK"),
        ("a stream that cannot be reached", lambda: mpris_open("http://127.0.0.1:9/none.mp3"),
         "alert", "Kovra", r'Cannot play "http://127\.0\.0\.1:9/none\.mp3": .+\.',
         ("push button", "OK"), "OK"),
        ("the Open Location dialog", lambda: menu_open_location(heard), "dialog", "Open Location",
         r"Stream address \(http or https\):",
         ("combo box", "Stream address (http or https):"), "Cancel"),
        ("the skin dialog", lambda: press(found["Skin"]), "dialog", "Open", r"File name:",
         ("text", "File name:"), "Cancel"),
    ]
    for what, show, role, name, text, focus, close in cases:
        heard.clear()
        show()
        _, _, _, _, window = heard.wait(
            what + " activated",
            lambda e: e[0] == "window:activate" and e[1] == role and e[2] == name)
        # A screen reader reads out an alert's labels after its name.
        said = [a.name for a in walk(window) if a.getRole() == pyatspi.ROLE_LABEL]
        if not any(re.fullmatch(text, line, re.S) for line in said):
            fail("%s says %r" % (what, said))
        heard.wait(what + " taking the focus",
                   lambda e: e[0] == "object:state-changed:focused" and e[1:3] == focus)
        close_with(window, close)
        wait_for(what + " to close",
                 lambda: not window.getState().contains(pyatspi.STATE_SHOWING), 10)
        print("atspi-announce: %s announced" % what)


def told(heard, status, seconds=15, says=r".*"):
    return heard.wait(
        "the notification %s saying %s" % (status, says),
        lambda e: e[0] == "object:state-changed:showing" and e[1] == "notification" and
        e[2] == status and re.search(says, e[3]), seconds)


def check_status(app, heard, found, song_uri):
    heard.clear()
    mpris_open(song_uri)
    # Told again once the song's tag names it.
    told(heard, "Playing...", 15, r"Desk Tone.*, 0:\d\d of 0:20$")
    # The counter ticks on: nothing more is said while the song plays.
    heard.clear()
    pump(3)
    said = [e[:3] for e in heard.events if e[1] == "notification"]
    if said:
        fail("told while playing on: %s" % said)
    heard.clear()
    press(found["Pause"])
    told(heard, "Paused", 5)
    # Asked, it says the status again, and where the song is.
    subprocess.run(["xdotool", "windowfocus", "--sync", kovra_window()], check=False)
    pump(0.5)
    heard.clear()
    subprocess.run(["xdotool", "key", "t"], check=True)
    told(heard, "Paused", 5, r"Desk Tone.*, 0:\d\d of 0:20$")
    heard.clear()
    press(found["Stop"])
    told(heard, "Stopped", 5)
    print("atspi-announce: status told at its changes and on request")


def main():
    app = wait_for("kovra on the accessibility bus", kovra_app)
    found = wait_for("the label buttons",
                     lambda: buttons(app) if LABEL_BUTTONS <= set(buttons(app)) else None)
    heard = Heard()
    check_messages(app, heard, found)
    check_status(app, heard, found, sys.argv[1])
    print("atspi-announce: ok")


if __name__ == "__main__":
    main()
