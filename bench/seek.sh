#!/bin/sh
# A seek's latency on 10-minute files (.wav, CBR .mp3, VBR .mp3, .flac):
# from a press on the knob's track through the player window to the new
# position reported, beside the playback binding's own setPosition, in the
# same run (bench_seek). Prints figures; asserts nothing.
#
# usage: bench/seek.sh [BUILD_DIR]     (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bench="$build/bench/bench_seek"
media="$build/bench/media"
[ -x "$bench" ] || { echo "seek: build bench_seek first ($bench)" >&2; exit 1; }
. "$root/bench/long-media.sh"
long_wav "$media"
[ -f "$media/long-cbr.mp3" ] || lame --quiet -b 128 "$media/long.wav" "$media/long-cbr.mp3"
[ -f "$media/long-vbr.mp3" ] || lame --quiet -V 2 "$media/long.wav" "$media/long-vbr.mp3"
[ -f "$media/long.flac" ] || sox -q "$media/long.wav" "$media/long.flac"
KOVRA_BENCH_FILES="$media/long.wav:$media/long-cbr.mp3:$media/long-vbr.mp3:$media/long.flac" \
    exec "$bench" --benchmark_repetitions="${REPETITIONS:-3}" --benchmark_report_aggregates_only=true
