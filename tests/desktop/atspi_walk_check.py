"""A user with a screen reader and no mouse runs Kovra on a desktop with a
window manager: opens a song, plays it, seeks, sets the volume, loads a skin,
edits the song's tag and builds a playlist, with keys typed on the X server
alone. The accessibility bus is only listened to, as a screen reader does:
after each key, what has the focus (role and name), and the values and texts
it would read out; what the keys did is checked on MPRIS and on disk.

Arguments: a song's URI (unused), the test's folder, holding first.mp3 and
second.mp3, and the folder of the Kovra program, holding the sample skins."""
import os
import re
import subprocess
import sys
import time

import pyatspi
from mutagen.easyid3 import EasyID3

from atspi_announce_check import Heard
from atspi_check import fail, focused, kovra_app, label_named, wait_for, walk

MINUS = "\u2212"


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)


def mpris(*what):
    return subprocess.run(["playerctl", "-p", "kovra"] + list(what), capture_output=True,
                          text=True).stdout.strip()


class Walk:
    def __init__(self, app, folder):
        self.app = app
        self.folder = folder
        self.heard = Heard()

    def key(self, name, role, item, what):
        """Presses the key and waits for the screen reader to be told that
        the focus is on the `role` named `item`."""
        self.heard.clear()
        keys(name)
        found = self.heard.wait_focus("%s (%s)" % (what, name), role, item)
        print("walk: %s: %s -> %s %r" % (what, name, role, item))
        return found

    def tabs(self, names, key="Tab"):
        """Tab (or `key`) once for each name, the focus on each in turn."""
        for role, item in names:
            self.key(key, role, item, "Tab")

    def window_told(self, role, name):
        return self.heard.wait(
            "the %s %r activated" % (role, name),
            lambda e: e[0] == "window:activate" and e[1] == role and e[2] == name)[4]

    def dialog_shown(self, show_key, title):
        """The file dialog that `show_key` brings up comes as a dialog named
        `title` with the focus on its file name; returns it and the field."""
        self.heard.clear()
        keys(show_key)
        dialog = self.window_told("dialog", title)
        field = self.heard.wait_focus("the %s dialog" % title, "text", "File name:")
        # Kovra's own windows have let go of the keyboard too (the dialog is
        # another program's): only then is the focus told again when the
        # keyboard comes back to them.
        wait_for("Kovra's windows to give up the keyboard",
                 lambda: not any(a.getState().contains(pyatspi.STATE_ACTIVE)
                                 for a in self.app if a.getRole() == pyatspi.ROLE_FRAME), 10)
        print("walk: %s: %r, focus on its file name" % (show_key, title))
        return dialog, field

    def file_dialog(self, show_key, title, path, back):
        """The dialog comes (dialog_shown); `path` typed in it and Return
        answer it, and the focus is back on `back` (role, name)."""
        dialog, field = self.dialog_shown(show_key, title)
        keys("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
        try:
            wait_for("the file name to read %s" % path,
                     lambda: field.queryText().getText(0, -1) == path, 10)
        except SystemExit:
            fail("the file name reads %r" % field.queryText().getText(0, -1))
        self.heard.clear()
        keys("Return")
        wait_for("the %s dialog to close" % title,
                 lambda: not dialog.getState().contains(pyatspi.STATE_SHOWING), 15)
        self.heard.wait_focus("the %s dialog answered" % title, *back)
        print("walk: Return: %s answered, focus back on %s %r" % (title, *back))

    def window(self, name):
        for a in self.app:
            if a.getRole() == pyatspi.ROLE_FRAME and a.name.startswith(name):
                return a
        return None

    def closed_by_escape(self, window, back):
        self.heard.clear()
        keys("Escape")
        wait_for("Escape to close %r" % window.name,
                 lambda: not window.getState().contains(pyatspi.STATE_SHOWING), 10)
        self.heard.wait_focus("the window under it", *back)
        print("walk: Escape: closed, focus back on %s %r" % back)


def open_and_play(w, first):
    status = wait_for("the status text",
                      lambda: label_named(w.app, "Status", pyatspi.ROLE_NOTIFICATION))
    w.file_dialog("o", "Open Music File...", first, ("slider", "Volume"))
    # It plays at once; stopped and played again by the keys.
    playing = lambda: mpris("status") == "Playing" and status.name == "Playing..."
    wait_for("the song to play", lambda: mpris("metadata", "xesam:title") == "First Tone" and
             playing(), 20)
    keys("s")
    wait_for("S to stop", lambda: mpris("status") == "Stopped" and status.name == "Stopped")
    keys("space")
    wait_for("Space to play", playing)
    print("walk: S, Space: stopped, playing; the status says %r" % status.name)


def seek(w):
    knob = w.key("Tab", "slider", "Position", "to the position")
    value = knob.queryValue()
    wait_for("the song's length on the knob", lambda: value.maximumValue == 90, 10)
    if value.minimumIncrement != 5:
        fail("the knob's step is %s s" % value.minimumIncrement)
    before, asked = value.currentValue, time.monotonic()
    keys("Right")
    # It moves by its step, 5 s, beyond where playing on takes it (the knob
    # may lag behind the song by a tick).
    ahead = lambda: value.currentValue - before - (time.monotonic() - asked)
    wait_for("Right to move the knob by its step", lambda: ahead() >= 3.5, 10)
    if ahead() > 6.5:
        fail("the knob went from %.1f to %.1f" % (before, value.currentValue))
    said = knob.description
    if not re.fullmatch(r"0:\d\d of 1:30", said):
        fail("the knob says %r" % said)
    heard = float(mpris("position"))
    if abs(heard - value.currentValue) > 2:
        fail("MPRIS says %.1f s, the knob %.1f" % (heard, value.currentValue))
    print("walk: Right: the knob moved %.1f -> %.1f s (%r), MPRIS at %.1f s" %
          (before, value.currentValue, said, heard))


def set_volume(w):
    volume = w.key("shift+Tab", "slider", "Volume", "back to the volume")
    value = volume.queryValue()
    if value.currentValue != -5 or volume.description != MINUS + "5 dB":
        fail("the volume reads %s, says %r" % (value.currentValue, volume.description))
    for key, db in (("Left", -6), ("Left", -7), ("Right", -6)):
        keys(key)
        wait_for("%s to set %d dB" % (key, db), lambda: value.currentValue == db and
                 volume.description == "%s%d dB" % (MINUS, -db), 10)
    mpris_volume = float(mpris("volume"))
    print("walk: Left, Left, Right: the volume says %r; MPRIS volume %.3f" %
          (volume.description, mpris_volume))


def picture_size(kvs):
    with open(kvs, encoding="latin-1") as f:
        picture = f.read().splitlines()[2]
    size = subprocess.run(["identify", "-format", "%wx%h",
                           os.path.join(os.path.dirname(kvs), picture)],
                          capture_output=True, text=True, check=True).stdout
    return tuple(map(int, size.split("x")))


def load_skin(w, skins):
    w.tabs([("slider", "Position"), ("push button", "Playlist Editor"), ("push button", "Skin")])
    player = w.window("Kovra")
    # Escape leaves the dialog, and the focus where it was.
    dialog, _ = w.dialog_shown("space", "Open")
    w.heard.clear()
    keys("Escape")
    wait_for("Escape to close the skin dialog",
             lambda: not dialog.getState().contains(pyatspi.STATE_SHOWING), 10)
    w.heard.wait_focus("the skin dialog closed", "push button", "Skin")
    print("walk: Space, Escape: the skin dialog came and went, focus back on Skin")

    kvs = os.path.join(skins, "glacier.kvs")
    want = picture_size(kvs)
    extents = lambda: player.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    before = (extents().width, extents().height)
    if before == want:
        fail("the built-in face is already %dx%d" % want)
    w.file_dialog("space", "Open", kvs, ("push button", "Skin"))
    asked = time.monotonic()
    try:
        wait_for("the player to take the skin's size",
                 lambda: (extents().width, extents().height) == want, 30)
    except SystemExit:
        fail("the player is %dx%d, the skin %dx%d" % (extents().width, extents().height, *want))
    print("walk: the skin is on after %.1f s: the window went from %dx%d to %dx%d" %
          (time.monotonic() - asked, *before, *want))


def boxes(window):
    return {a.name: a.queryText().getText(0, -1) for a in walk(window)
            if a.getRole() == pyatspi.ROLE_TEXT}


def edit_tag(w, first):
    w.key("Escape", "slider", "Volume", "Escape: back to the volume")
    w.key("shift+Tab", "push button", "ID3 Tags", "to the tags")
    w.heard.clear()
    keys("space")
    tags = w.window_told("frame", "ID\u00b3 Tags")
    w.heard.wait_focus("the tag window", "push button", "_")
    print("walk: Space: the tag window, focus on its first control")
    w.tabs([("push button", "X"), ("text", "Title:"), ("push button", "Save"),
            ("push button", "Load")])
    keys("space")
    wait_for("Load to fill the boxes", lambda: boxes(tags)["Title:"] == "First Tone", 10)
    print("walk: Space on Load: the boxes read %s" % boxes(tags))
    title = w.key("shift+Tab", "push button", "Save", "back")
    title = w.key("shift+Tab", "text", "Title:", "back")
    keys("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", "Walked Tone"], check=True)
    wait_for("the title box to read the new title",
             lambda: title.queryText().getText(0, -1) == "Walked Tone", 10)
    w.key("Tab", "push button", "Save", "to Save")
    keys("space")
    wait_for("the new title on disk",
             lambda: EasyID3(first).get("title") == ["Walked Tone"], 10)
    artist = EasyID3(first).get("artist")
    if artist != ["Kovra Band"]:
        fail("the artist on disk is now %r" % artist)
    print("walk: Space on Save: the file's title is now 'Walked Tone', its artist kept")
    w.closed_by_escape(tags, ("push button", "ID3 Tags"))


def list_lines(editor):
    for a in walk(editor):
        if a.getRole() == pyatspi.ROLE_LIST and a.name == "Playlist":
            return [a.getChildAtIndex(i).name for i in range(a.childCount)]
    return None


def build_playlist(w, first, second):
    w.tabs([("slider", "Volume"), ("slider", "Position"), ("push button", "Playlist Editor")])
    w.heard.clear()
    keys("space")
    editor = w.window_told("frame", "PlayList Editor")
    w.heard.wait_focus("the playlist editor", "push button", "_")
    print("walk: Space: the playlist editor, focus on its first control")
    w.tabs([("push button", "X"), ("list", "Playlist"), ("push button", "New")])
    keys("space")
    wait_for("New to start a playlist", lambda: list_lines(editor) == ["#EXTM3U"], 10)
    w.tabs([("push button", "Load"), ("push button", "Save"), ("push button", "Add Song")])
    for song, lines in ((first, 3), (second, 5)):
        w.file_dialog("space", "Open", song, ("push button", "Add Song"))
        wait_for("the song in the list", lambda: len(list_lines(editor) or []) == lines, 10)
    said = list_lines(editor)
    expected = ["#EXTM3U", "#EXTINF:90,Walked Tone", first, "#EXTINF:90,Second Tone", second]
    if said != expected:
        fail("the list reads %r" % said)
    print("walk: Add Song twice: the list reads %r" % said)
    w.key("shift+Tab", "push button", "Save", "to Save")
    playlist = os.path.join(w.folder, "walk")
    w.file_dialog("space", "Save As", playlist, ("push button", "Save"))
    saved = wait_for("the playlist on disk", lambda: open(playlist + ".m3u").read(), 10)
    if saved.splitlines() != expected:
        fail("walk.m3u holds %r" % saved)
    print("walk: Space on Save, typed 'walk': walk.m3u lists both songs")
    w.closed_by_escape(editor, ("push button", "Playlist Editor"))


def main():
    folder, skins = sys.argv[2], sys.argv[3]
    first, second = os.path.join(folder, "first.mp3"), os.path.join(folder, "second.mp3")
    app = wait_for("kovra on the accessibility bus", kovra_app)
    # The window manager gives the new window the keyboard; the volume bar
    # takes the focus in it.
    wait_for("the volume bar to hold the focus",
             lambda: (focused(app) or app).name == "Volume", 30)
    print("walk: started, focus on the Volume slider")
    w = Walk(app, folder)
    open_and_play(w, first)
    seek(w)
    set_volume(w)
    load_skin(w, skins)
    edit_tag(w, first)
    build_playlist(w, first, second)
    print("atspi-walk: ok")


if __name__ == "__main__":
    main()
