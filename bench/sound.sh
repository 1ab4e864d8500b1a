#!/bin/sh
# CPU and resident memory of Kovra while a looped MP3 plays with ReplayGain,
# the equalizer, shuffle and repeat all on, against the same build with all
# of them off and against REFERENCE, a Kovra built without them (e.g. from
# main), in one run with the rounds interleaved; ReplayGain alone and the
# equalizer alone too, and COMPARED_KOVRA (another build of the player, such
# as the branch point of a change) all on and all off.
# Usage: bench/sound.sh REFERENCE_KOVRA [BUILD_DIR] [SECONDS] [COMPARED_KOVRA]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
reference=$1
build=${2:-$here/../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -q -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 30 sine 440 sine 660
lame --quiet -b 128 "$work/tone.wav" "$work/tone.mp3"
dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    sound "$build/bin/kovra" "$reference" "$work/tone.mp3" "${3:-15}" ${4:+"$4"}
