#!/bin/sh
# atspi.sh KOVRA CHECK: Kovra under a screen reader's eyes: CHECK, a Python
# program reading the accessibility tree and its events (atspi_check.py:
# the tree, names and values; atspi_announce_check.py: what messages,
# dialogs and the status tell), given a song to open. Run under
# scripts/with-xvfb and dbus-run-session, which starts the accessibility bus.
. "$(dirname "$0")/lib.sh"
song="$work/tone.mp3"
make_song "$song"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$1"
wait_until "$startup" listed || fail "kovra is not in the MPRIS list: $(cat "$work/kovra.log")"
timeout 120 /usr/bin/python3 "$(dirname "$0")/$2" "file://$song" ||
    fail "$2; kovra said: $(cat "$work/kovra.log")"
