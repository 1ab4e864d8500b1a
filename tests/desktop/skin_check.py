"""skin_check.py KVS WIDTHxHEIGHT: drives a running Kovra over AT-SPI to load
the skin file KVS through its "Skin" label and the open dialog, then waits
for the player window to take the skin picture's size."""
import sys
import time

import pyatspi

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from atspi_check import buttons, fail, kovra_app, press, wait_for, walk  # noqa: E402


def file_dialog(app):
    """The open dialog: Kovra's own, or the file picker's, which shows it in a
    process of its own."""
    for owner in [app] + list(pyatspi.Registry.getDesktop(0)):
        if owner is None:
            continue
        for a in walk(owner):
            if a.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER):
                return a
    return None


def file_name_field(dialog):
    for a in walk(dialog):
        if a.getRole() == pyatspi.ROLE_TEXT and a.getState().contains(pyatspi.STATE_EDITABLE):
            return a
    return None


def main():
    kvs, size = sys.argv[1], sys.argv[2]
    width, height = map(int, size.split("x"))
    app = wait_for("kovra on the accessibility bus", kovra_app)
    press(wait_for("the Skin label", lambda: buttons(app).get("Skin")))
    dialog = wait_for("the skin dialog", lambda: file_dialog(app), 20)
    field = wait_for("its file name field", lambda: file_name_field(dialog))
    field.queryEditableText().setTextContents(kvs)
    dialog_buttons = {b.name.replace("&", ""): b for b in walk(dialog)
                      if b.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    if "Open" not in dialog_buttons:
        fail("no Open button in the dialog: %s" % sorted(dialog_buttons))
    press(dialog_buttons["Open"])

    def player_size():
        for a in app:
            # The player window is the top-level whose caption starts so.
            if a.name.startswith("Kovra"):
                extents = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return (extents.width, extents.height) == (width, height)
        return False
    def frames():
        out = []
        for a in app:
            e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            out.append("%s %r %dx%d" % (a.getRoleName(), a.name, e.width, e.height))
        return ", ".join(out)
    try:
        wait_for("the player window to take the skin's size %s" % size, player_size, 15)
    except SystemExit:
        fail("windows: " + frames())
    print("skin: ok")


main()
