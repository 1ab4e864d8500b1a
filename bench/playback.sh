#!/bin/sh
# CPU and resident memory of Kovra while a looped MP3 plays (to the null
# output when the machine has no audio device), against gst-launch-1.0
# playbin on the same file; once opened through the Open dialog, once over
# D-Bus (MPRIS OpenUri) without it. Usage: bench/playback.sh [BUILD_DIR] [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A 30 s stereo tone, long enough that the reference need not loop.
sox -q -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 30 sine 440 sine 660
lame --quiet -b 128 "$work/tone.wav" "$work/tone.mp3"
dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    playback "$build/bin/kovra" "$work/tone.mp3" "${2:-15}"
