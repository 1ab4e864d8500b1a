#!/bin/sh
# mpris.sh KOVRA: Kovra's MPRIS player on a private session bus (run under
# dbus-run-session): it shows up, follows playback, and its commands drive
# the player; without a bus it runs all the same and says nothing.
. "$(dirname "$0")/lib.sh"
kovra=$1
song="$work/desk tone.mp3"
make_song "$song"

dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties'" \
    >"$work/signals.log" 2>&1 &
pids="$pids $!"

start "$kovra"
kovra_pid=$last_pid
wait_until "$startup" listed || fail "kovra is not in the MPRIS list: $(playerctl -l 2>&1)"
status_is Stopped || fail "status before any file: $(playerctl -p kovra status 2>&1)"
[ "$(playerctl -p kovra metadata mpris:trackid)" = "'/org/mpris/MediaPlayer2/TrackList/NoTrack'" ] ||
    fail "a track before any file"

identity=$(dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2 string:DesktopEntry)
echo "$identity" | grep -q '"org.kovra.Kovra"' || fail "DesktopEntry: $identity"

# Opening a file is a confirmed Open of it: the file plays.
playerctl -p kovra open "file://$(echo "$song" | sed 's/ /%20/g')"
wait_until 10 status_is Playing || fail "not playing after open: $(playerctl -p kovra status 2>&1)"
metadata_is xesam:url "file://$(echo "$song" | sed 's/ /%20/g')" ||
    fail "url: $(playerctl -p kovra metadata xesam:url 2>&1)"
# The tag tick fills the hidden tag fields within 650 ms.
wait_until 5 metadata_is xesam:title "Desk Tone" ||
    fail "title: $(playerctl -p kovra metadata xesam:title 2>&1)"
metadata_is xesam:artist "Kovra Band" || fail "artist"
metadata_is xesam:album "Tests" || fail "album"
length=$(playerctl -p kovra metadata mpris:length)
[ "$length" -gt 19500000 ] && [ "$length" -lt 20500000 ] || fail "length $length"

for step in "pause Paused" "play-pause Playing" "play-pause Paused" "play Playing" \
    "stop Stopped" "play Playing"; do
    set -- $step
    playerctl -p kovra "$1"
    wait_until 5 status_is "$2" || fail "$1 gave $(playerctl -p kovra status 2>&1), not $2"
done

# The desktop heard of the changes without asking.
grep -q '"Paused"' "$work/signals.log" || fail "no PropertiesChanged for Paused"
grep -q '"xesam:title"' "$work/signals.log" || fail "no PropertiesChanged for the metadata"

# Quit ends the program like its "X".
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit >/dev/null
wait_until 10 gone "$kovra_pid" || fail "still running after Quit: $(ps -o stat=,args= -p "$kovra_pid"; cat "$work/kovra.log")"

# Without a session bus Kovra starts, runs and says nothing about it: with
# no bus address at all, and with one where no bus answers.
for bus in "" "unix:path=$work/no-bus"; do
    if [ -z "$bus" ]; then
        start env -u DBUS_SESSION_BUS_ADDRESS "$kovra"
    else
        start env DBUS_SESSION_BUS_ADDRESS="$bus" "$kovra"
    fi
    quiet_pid=$last_pid
    sleep 2
    alive "$quiet_pid" || fail "kovra ended without a session bus: $(cat "$work/env.log")"
    if grep -qi 'dbus\|d-bus\|mpris' "$work/env.log"; then
        fail "kovra spoke of the missing bus: $(cat "$work/env.log")"
    fi
    kill "$quiet_pid"
done
echo "mpris: ok"
