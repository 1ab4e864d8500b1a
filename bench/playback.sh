#!/bin/sh
# Kovra while it plays, against a private PulseAudio (a null sink kept awake
# by a 20 ms stream, as a desktop's sound server is): resident and private
# anonymous memory, CPU and wake-ups for an MP3 chosen in the Open dialog and
# given over MPRIS, and CPU for FLAC, Opus and M4A, against gst-launch-1.0
# playbin with 50 ms segments and, when given, another build of Kovra (the
# one before a change), all in the same run.
# Usage: bench/playback.sh [BUILD_DIR] [SECONDS] [REFERENCE_BUILD_DIR] [RUNS]
# (KOVRA_BENCH_MORE="DIR=NAME ..." adds further builds.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
seconds=${2:-15}
reference=${3:-}
runs=${4:-3}
work=$(mktemp -d)
pids=
trap 'for p in $pids; do kill $p 2>/dev/null || true; done; rm -rf "$work"' EXIT
# Two minutes of stereo tones, long enough that nothing loops.
sox -q -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 120 sine 440 sine 660
lame --quiet -b 128 "$work/tone.wav" "$work/tone.mp3"
sox "$work/tone.wav" "$work/tone.flac"
ffmpeg -loglevel error -i "$work/tone.wav" -c:a libopus -b:a 128k "$work/tone.opus"
ffmpeg -loglevel error -i "$work/tone.wav" -c:a aac -b:a 128k "$work/tone.m4a"

export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no -n \
    -L module-native-protocol-unix -L "module-null-sink sink_name=cap rate=44100" \
    -L module-always-sink >"$work/pulse.log" 2>&1 &
pids="$pids $!"
i=0
until pactl info >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -lt 100 ] || { echo "no sound server" >&2; exit 1; }; sleep 0.1
done
pactl set-default-sink cap
pacat --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 /dev/zero &
pids="$pids $!"

programs="$build/bin/kovra=kovra"
[ -z "$reference" ] || programs="$programs $reference/bin/kovra=reference"
# More builds to compare, as DIR=NAME words.
for extra in ${KOVRA_BENCH_MORE:-}; do
    programs="$programs ${extra%%=*}/bin/kovra=${extra#*=}"
done
# shellcheck disable=SC2086
dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    playing "$seconds" "$runs" $programs -- \
    "$work/tone.mp3" "$work/tone.flac" "$work/tone.opus" "$work/tone.m4a"
