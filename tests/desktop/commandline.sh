#!/bin/sh
# commandline.sh KOVRA: `kovra [FILE|URI]...` on a private session bus (run
# under dbus-run-session): help and version without any display, usage
# errors, files played in a new Kovra, and files handed over to a running
# one, which plays them while the new process ends.
. "$(dirname "$0")/lib.sh"
kovra=$1

# No display of any kind: help and version still print, to stdout.
for option in --help -h --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kovra" "$option" \
        >"$work/out" 2>"$work/err" || fail "$option exited $?: $(cat "$work/err")"
    [ -s "$work/err" ] && fail "$option wrote to stderr: $(cat "$work/err")"
    case "$option" in
    --version) grep -qx 'Kovra 2.2b' "$work/out" || fail "--version said: $(cat "$work/out")" ;;
    *) head -n 1 "$work/out" | grep -qx 'Usage: kovra \[FILE|URI\]\.\.\.' ||
        fail "$option said: $(cat "$work/out")" ;;
    esac
done

# An unknown option: the usage on stderr, exit 2, before any display is asked for.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kovra" --bogus /no/such.mp3 \
    >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "--bogus exited $status"
[ -s "$work/out" ] && fail "--bogus wrote to stdout: $(cat "$work/out")"
grep -q -- '--bogus' "$work/err" && grep -q '^Usage: kovra' "$work/err" ||
    fail "--bogus said: $(cat "$work/err")"

export QT_QPA_PLATFORM=offscreen
song="$work/desk tone.mp3"
make_song "$song"
sox -q -n -r 44100 -c 1 "$work/b #1.wav" synth 20 sine 660 vol 0.3
sox -q -n -r 44100 -c 1 "$work/c.wav" synth 20 sine 880 vol 0.3
url() { printf 'file://%s' "$1" | sed 's/ /%20/g; s/#/%23/g'; }

dbus-monitor --session "type='signal',member='NameOwnerChanged'" >"$work/names.log" 2>&1 &
pids="$pids $!"

# The first Kovra, started with a file, plays it as a confirmed Open would.
start "$kovra" "$song"
first=$last_pid
wait_until "$startup" listed || fail "kovra is not in the MPRIS list: $(cat "$work/kovra.log")"
wait_until 10 status_is Playing || fail "the file given is not playing: $(cat "$work/kovra.log")"
metadata_is xesam:url "$(url "$song")" || fail "url: $(playerctl -p kovra metadata xesam:url)"

# hand_over ARGS...: a second Kovra given files ends at once, successfully.
hand_over() {
    status=0
    timeout 3 "$kovra" "$@" >"$work/second.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the second kovra $* exited $status: $(cat "$work/second.log")"
    alive "$first" || fail "the first kovra ended"
}

# A file given to a second Kovra (relative, from its own folder) plays in the first.
(cd "$work" && hand_over "b #1.wav")
wait_until 10 metadata_is xesam:url "$(url "$work/b #1.wav")" ||
    fail "not handed over: $(playerctl -p kovra metadata xesam:url 2>&1)"
wait_until 10 status_is Playing || fail "handed-over file is not playing"

# A URI works the same; several files become one playlist, played in order.
playerctl -p kovra pause
wait_until 5 status_is Paused || fail "no pause"
hand_over "$(url "$work/c.wav")"
wait_until 10 metadata_is xesam:url "$(url "$work/c.wav")" || fail "URI not handed over"
wait_until 10 status_is Playing || fail "handed-over URI is not playing"
# The runtime folder's "kovra" is a link to a folder others may read: it is
# neither changed nor written into, and the playlist goes elsewhere.
mkdir -m 755 "$work/shared"
ln -s "$work/shared" "$XDG_RUNTIME_DIR/kovra"
hand_over "$song" "$work/c.wav"
# The playlist's first song plays, named by its own file.
wait_until 10 metadata_is xesam:url "$(url "$song")" ||
    fail "no playlist: $(playerctl -p kovra metadata xesam:url 2>&1)"
wait_until 10 status_is Playing || fail "handed-over playlist is not playing"
[ "$(stat -c %a "$work/shared")" = 755 ] || fail "the linked folder was changed"
[ -z "$(ls -A "$work/shared")" ] || fail "written through the link: $(ls -A "$work/shared")"
list=$(ls "$XDG_RUNTIME_DIR"/kovra-*/files-*.m3u)
[ "$(grep -v '^#' "$list")" = "$(printf '%s\n%s' "$(url "$song")" "$(url "$work/c.wav")")" ] ||
    fail "playlist: $(cat "$list")"

# A Latin-1 name, as bytes and as a file manager's URI, and file://localhost/.
latin1=$(printf '%s/caf\351.wav' "$work")
cp "$work/c.wav" "$latin1"
hand_over "$latin1"
wait_until 10 metadata_is xesam:url "file://$(printf %s "$work" | sed 's/ /%20/g')/caf%E9.wav" ||
    fail "the Latin-1 name: $(playerctl -p kovra metadata xesam:url 2>&1)"
hand_over "file://localhost$(url "$work/b #1.wav" | sed 's|^file://||')"
wait_until 10 metadata_is xesam:url "$(url "$work/b #1.wav")" ||
    fail "file://localhost/: $(playerctl -p kovra metadata xesam:url 2>&1)"

# A missing file with a Kovra running: named, the running one raised, exit 1,
# and no second window.
status=0
timeout 3 "$kovra" "$work/gone.mp3" >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a missing file exited $status: $(cat "$work/second.log")"
grep -qx "kovra: no such file: $work/gone.mp3" "$work/second.log" ||
    fail "for the missing file it said: $(cat "$work/second.log")"
alive "$first" || fail "the first kovra ended"

# None of the second processes offered a player of its own.
grep -q 'org.mpris.MediaPlayer2.kovra.instance' "$work/names.log" &&
    fail "a second kovra started a player of its own"

echo "commandline: ok"
