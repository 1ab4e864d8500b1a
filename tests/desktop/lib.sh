# Shared by the desktop test scripts (sourced): a private temp dir, a Kovra
# started in the background, and waiting for a condition.
set -eu

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pids=""

cleanup() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS CMD...: runs CMD every 0.1 s until it succeeds.
wait_until() {
    limit=$(($1 * 10))
    shift
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -ge "$limit" ] && return 1
        sleep 0.1
    done
    return 0
}

# How long a program may take to come up: the first start of GStreamer on a
# busy machine scans its plugins.
startup=60

# start BINARY [ARGS...]: starts it in the background, output in $work/<name>.log.
start() {
    "$@" >"$work/$(basename "$1").log" 2>&1 &
    last_pid=$!
    pids="$pids $last_pid"
}

alive() { kill -0 "$1" 2>/dev/null; }
# gone PID: the process has ended (a zombie not yet waited for counts).
gone() {
    state=$(ps -o stat= -p "$1" || true)
    [ -z "$state" ] || [ "${state#Z}" != "$state" ]
}

# make_song PATH [TITLE SECONDS]: an MP3 with an ID3v1 tag, by default a
# 20-second "Desk Tone": long enough to pause, play and stop.
make_song() {
    sox -q -n -r 44100 -c 2 "$work/tone.wav" synth "${3:-20}" sine 440 vol 0.3
    lame --quiet -b 128 --id3v1-only --tt "${2:-Desk Tone}" --ta "Kovra Band" --tl "Tests" \
        --ty 2024 "$work/tone.wav" "$1"
}

# start_window_manager: a window manager on DISPLAY, as on a user's desktop:
# it gives the keyboard to each new window, and back to the window under
# one that closes. Returns once it has run its start-up command: a window
# mapped before it is set up is managed, but never given the keyboard.
start_window_manager() {
    start openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml \
        --startup "touch $work/wm-ready"
    wait_until 30 test -e "$work/wm-ready" || fail "no window manager: $(cat "$work/openbox.log")"
}

# start_sound_server: a private PulseAudio whose only output, and the
# default, is the null sink "cap" (its monitor is "cap.monitor").
start_sound_server() {
    export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    export HOME="$work/home"
    mkdir -p "$HOME"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no -n \
        -L module-native-protocol-unix -L "module-null-sink sink_name=cap rate=44100" \
        -L module-always-sink >"$work/pulse.log" 2>&1 &
    pids="$pids $!"
    wait_until 20 pactl info || fail "no sound server"
    pactl set-default-sink cap
}

# start_paced_sound_server: start_sound_server, with a silent stream of low
# latency that keeps the null sink running at a sound card's pace: an idle
# one sits at its 2 s maximum latency and holds up every new stream.
start_paced_sound_server() {
    start_sound_server
    pacat -p -d cap --latency-msec=10 --format=s16le --rate=44100 --channels=2 </dev/zero &
    pids="$pids $!"
}

# record_playlist LIST SECONDS: records the sink into $work/rec.raw while
# Kovra, asked over MPRIS, opens and plays LIST, from a little silence
# before it for SECONDS.
record_playlist() {
    parec -d cap.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
        >"$work/rec.raw" 2>/dev/null &
    rec=$!
    pids="$pids $rec"
    wait_until 10 test -s "$work/rec.raw" || fail "nothing recorded"
    sleep 0.3
    playerctl -p kovra open "file://$1"
    sleep "$2"
    kill "$rec"
    wait "$rec" 2>/dev/null || true
}

# The MPRIS player's state: status "Playing" etc., or metadata KEY.
status_is() { [ "$(playerctl -p kovra status 2>/dev/null)" = "$1" ]; }
metadata_is() { [ "$(playerctl -p kovra metadata "$1" 2>/dev/null)" = "$2" ]; }
listed() { playerctl -l 2>/dev/null | grep -qx kovra; }
