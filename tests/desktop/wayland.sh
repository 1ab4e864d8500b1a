#!/bin/sh
# wayland.sh KOVRA KOVRASKINNER: both programs on a headless weston (run under
# dbus-run-session): Kovra shows its skin cut to the same outline as on X,
# transparent around it, on an output of scale 2 and at QT_SCALE_FACTOR 1.5
# and 2 too, and plays; KovraSkinner shows its window.
. "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
kovra=$1
skinner=$2
song="$work/tone.mp3"
make_song "$song"

# The outline as the X server shapes it, to compare with.
"$here/../../scripts/with-xvfb" /usr/bin/python3 "$here/scale_check.py" --outline "$kovra" \
    >"$work/outline.txt" || fail "no outline from X"

# A flat desktop, so that every pixel of a window stands out.
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff12f3a6
panel-position=none
INI
compositor() { # compositor NAME OUTPUT-SCALE: a headless weston, its empty screen shot
    socket=kovra-$1
    weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --scale="$2" \
        --socket="$socket" --config="$work/weston.ini" --debug >"$work/weston-$1.log" 2>&1 &
    pids="$pids $!"
    weston_pid=$!
    wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "weston did not start: $(cat "$work/weston-$1.log")"
    sleep 1
    shoot "empty-$1"
}

shoot() { # shoot NAME: a screenshot of the whole output
    mkdir -p "$work/$1"
    (cd "$work/$1" && WAYLAND_DISPLAY=$socket timeout 10 weston-screenshooter) ||
        fail "no screenshot"
    mv "$work/$1"/*.png "$work/$1.png"
}

# showing NAME SCALE: the Kovra just started shows its outline scaled by
# SCALE on compositor NAME; its first frame may take a moment on a busy
# machine.
showing() {
    attempt=0
    while :; do
        sleep 1
        shoot "kovra-$1-$2"
        /usr/bin/python3 "$here/wayland_check.py" "$work/empty-$1.png" "$work/kovra-$1-$2.png" \
            "$work/outline.txt" "$2" >"$work/check.log" 2>&1 && break
        attempt=$((attempt + 1))
        [ "$attempt" -lt 10 ] ||
            fail "Kovra on Wayland at $2: $(cat "$work/check.log"); it said: $(cat "$work/kovra.log")"
    done
    cat "$work/check.log"
}

stop_kovra() {
    kill "$kovra_pid"
    wait "$kovra_pid" 2>/dev/null || true
    sleep 0.5
}

export QT_QPA_PLATFORM=wayland
unset DISPLAY QT_SCALE_FACTOR
# An output of scale 2: Qt draws into buffers of twice the size.
compositor double 2
export WAYLAND_DISPLAY=$socket
start "$kovra"
kovra_pid=$last_pid
showing double 2
stop_kovra
kill "$weston_pid"

compositor test 1
export WAYLAND_DISPLAY=$socket
# Qt's own scales on an output of scale 1.
for scale in 1.5 2; do
    export QT_SCALE_FACTOR=$scale
    start "$kovra"
    kovra_pid=$last_pid
    showing test "$scale"
    stop_kovra
done
unset QT_SCALE_FACTOR
start "$kovra"
kovra_pid=$last_pid
wait_until "$startup" listed || fail "kovra did not come up on Wayland: $(cat "$work/kovra.log")"
showing test 1
playerctl -p kovra open "file://$song"
wait_until 10 status_is Playing || fail "not playing on Wayland"
stop_kovra

start "$skinner"
skinner_pid=$last_pid
sleep 2
alive "$skinner_pid" || fail "kovraskinner ended on Wayland: $(cat "$work/kovraskinner.log")"
shoot skinner
changed=$(compare -metric AE "$work/empty-test.png" "$work/skinner.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || fail "no KovraSkinner window on Wayland ($changed)"
if grep -qi "could not\|failed to create" "$work/kovraskinner.log"; then
    fail "kovraskinner: $(cat "$work/kovraskinner.log")"
fi
echo "wayland: ok"
