#!/bin/sh
# atspi.sh KOVRA CHECK [desktop]: Kovra under a screen reader's eyes: CHECK,
# a Python program reading the accessibility tree and its events
# (atspi_check.py: the tree, names and values; atspi_announce_check.py: what
# messages, dialogs and the status tell), given a song to open, the test's
# folder and Kovra's own. With "desktop" Kovra runs under a window manager,
# as on a user's desktop, and the folder holds two more songs, first.mp3 and
# second.mp3, of 90 seconds each (atspi_walk_check.py: the whole of a
# user's work by the keyboard alone). Run under scripts/with-xvfb and
# dbus-run-session, which starts the accessibility bus.
. "$(dirname "$0")/lib.sh"
song="$work/tone.mp3"
make_song "$song"
if [ "${3:-}" = desktop ]; then
    start_window_manager
    make_song "$work/first.mp3" "First Tone" 90
    make_song "$work/second.mp3" "Second Tone" 90
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$1"
wait_until "$startup" listed || fail "kovra is not in the MPRIS list: $(cat "$work/kovra.log")"
timeout 120 /usr/bin/python3 "$(dirname "$0")/$2" "file://$song" "$work" "$(cd "$(dirname "$1")" && pwd)" ||
    fail "$2; kovra said: $(cat "$work/kovra.log")"
