#!/bin/sh
# mpriscontrols.sh KOVRA: the MPRIS controls beyond play and pause, on the
# real program and a private session bus (run under dbus-run-session):
# seeking in a real file, the Seeked signal, the writable Volume and
# LoopStatus and Shuffle, and Next / Previous through a playlist.
. "$(dirname "$0")/lib.sh"
kovra=$1
sox -q -n -r 44100 -c 2 "$work/sweep.wav" synth 30 sine 200-2000 vol 0.3
sox -q -n -r 44100 -c 2 "$work/short.wav" synth 8 sine 660 vol 0.3

dbus-monitor --session "type='signal',member='Seeked'" >"$work/seeked.log" 2>&1 &
pids="$pids $!"

# player_is PROPERTY VALUE: what the player's snapshot, taken on the status
# tick, says.
player_is() { [ "$(player_get "$1")" = "$2" ]; }
player_get() {
    dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" |
        sed -n 's/.*\(boolean\|int64\|double\|string\) "\{0,1\}\([^"]*\)"\{0,1\}$/\2/p'
}
# Position in whole seconds, as playerctl prints it (seconds with decimals).
seconds_now() { playerctl -p kovra position | cut -d. -f1; }
position_in() { s=$(seconds_now) && [ "$s" -ge "$1" ] && [ "$s" -le "$2" ]; }

start "$kovra" "$work/sweep.wav"
kovra_pid=$last_pid
wait_until "$startup" status_is Playing || fail "the file did not play: $(cat "$work/kovra.log")"
wait_until 5 player_is CanSeek true || fail "CanSeek of a wave file: $(player_get CanSeek)"

# SetPosition through playerctl, then the Position property in microseconds.
playerctl -p kovra position 20
wait_until 5 position_in 20 22 || fail "position after SetPosition 20: $(seconds_now)"
micro=$(player_get Position)
[ "$micro" -ge 20000000 ] && [ "$micro" -le 22500000 ] || fail "Position $micro"
# Seek by an offset, back and forth.
playerctl -p kovra position 10-
wait_until 5 position_in 10 12 || fail "position after Seek -10 s: $(seconds_now)"
playerctl -p kovra position 5+
wait_until 5 position_in 15 17 || fail "position after Seek +5 s: $(seconds_now)"
# A track id that is not the current one is ignored.
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.SetPosition objpath:/org/kovra/Kovra/track/999 int64:2000000 \
    >/dev/null
sleep 0.5
position_in 15 18 || fail "a stale track id moved playback to $(seconds_now)"
wait_until 5 sh -c "[ \$(grep -c 'member=Seeked' '$work/seeked.log') -ge 3 ]" ||
    fail "Seeked signals: $(grep -c 'member=Seeked' "$work/seeked.log")"

# Volume: -6 dB, a linear 0.5, on the bar's whole decibels.
playerctl -p kovra volume 0.5
wait_until 5 sh -c "playerctl -p kovra volume | grep -q '^0.501'" ||
    fail "volume after 0.5: $(playerctl -p kovra volume)"
playerctl -p kovra volume 2
wait_until 5 sh -c "playerctl -p kovra volume | grep -q '^0.891'" ||
    fail "volume beyond full scale: $(playerctl -p kovra volume) (the bar's top is -1 dB)"
# LoopStatus both ways.
[ "$(playerctl -p kovra loop)" = None ] || fail "loop at start: $(playerctl -p kovra loop)"
playerctl -p kovra loop Track
wait_until 5 sh -c '[ "$(playerctl -p kovra loop)" = Track ]' || fail "loop after Track"
playerctl -p kovra loop None
wait_until 5 sh -c '[ "$(playerctl -p kovra loop)" = None ]' || fail "loop after None"
# "Playlist" is Repeat Playlist; Shuffle both ways.
playerctl -p kovra loop Playlist
wait_until 5 sh -c '[ "$(playerctl -p kovra loop)" = Playlist ]' || fail "loop after Playlist"
playerctl -p kovra loop None
wait_until 5 sh -c '[ "$(playerctl -p kovra loop)" = None ]' || fail "loop after Playlist, None"
[ "$(playerctl -p kovra shuffle)" = Off ] || fail "shuffle at start: $(playerctl -p kovra shuffle)"
playerctl -p kovra shuffle On
wait_until 5 sh -c '[ "$(playerctl -p kovra shuffle)" = On ]' || fail "shuffle after On"
playerctl -p kovra shuffle Off
wait_until 5 sh -c '[ "$(playerctl -p kovra shuffle)" = Off ]' || fail "shuffle after Off"

# Next and Previous through a playlist: the entry's length tells which plays.
printf '%s\n%s\n%s\n' "$work/sweep.wav" "$work/missing.wav" "$work/short.wav" >"$work/list.m3u"
playerctl -p kovra open "file://$work/list.m3u"
length_is() { [ "$(playerctl -p kovra metadata mpris:length 2>/dev/null)" = "$1" ]; }
wait_until 10 length_is 30000000 || fail "first entry: $(playerctl -p kovra metadata 2>&1)"
wait_until 5 player_is CanGoNext true || fail "CanGoNext on the first entry"
player_is CanGoPrevious false || fail "CanGoPrevious on the first entry"
playerctl -p kovra next
wait_until 5 length_is 8000000 || fail "after next: $(playerctl -p kovra metadata 2>&1)"
wait_until 5 status_is Playing || fail "next while playing did not play on"
metadata_is xesam:title short.wav || fail "title: $(playerctl -p kovra metadata xesam:title)"
wait_until 5 player_is CanGoNext false || fail "CanGoNext on the last entry"
# Nothing after the last: nothing changes (playerctl itself would not ask).
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player.Next >/dev/null
sleep 0.5
length_is 8000000 || fail "next past the end changed the entry"
playerctl -p kovra pause
wait_until 5 status_is Paused
playerctl -p kovra previous
wait_until 5 length_is 30000000 || fail "after previous: $(playerctl -p kovra metadata 2>&1)"
wait_until 5 status_is Stopped || fail "previous while paused: $(playerctl -p kovra status), not Stopped"
position_in 0 0 || fail "previous while paused waits at $(seconds_now), not the start"

kill "$kovra_pid"
echo "mpriscontrols: ok"
