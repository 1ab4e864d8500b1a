#!/bin/sh
# atspiannounce.sh KOVRA: what a screen reader is told of Kovra's messages,
# dialogs and status (run under scripts/with-xvfb and dbus-run-session).
. "$(dirname "$0")/lib.sh"
song="$work/tone.mp3"
make_song "$song"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$1"
wait_until "$startup" listed || fail "kovra is not in the MPRIS list: $(cat "$work/kovra.log")"
timeout 120 /usr/bin/python3 "$(dirname "$0")/atspi_announce_check.py" "file://$song" ||
    fail "AT-SPI announcement check; kovra said: $(cat "$work/kovra.log")"
