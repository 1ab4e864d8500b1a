#!/bin/sh
# Time from setting a file name to its length being readable, with the
# playback binding and with gst-discoverer-1.0 on the same 10-minute files
# (.wav, CBR .mp3, VBR .mp3 without a Xing header, .mid), each in a fresh
# process; and the memory of an idle binding with a file open. Prints
# figures and ratios; asserts nothing.
#
# usage: bench/open-time.sh [BUILD_DIR]     (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bench="$build/bench/bench_open"
media="$build/bench/media"
runs=${RUNS:-10}
[ -x "$bench" ] || { echo "open-time: build bench_open first ($bench)" >&2; exit 1; }
. "$root/bench/long-media.sh"
long_wav "$media"
[ -f "$media/long-cbr.mp3" ] || lame --quiet -b 128 "$media/long.wav" "$media/long-cbr.mp3"
[ -f "$media/long-vbr-noxing.mp3" ] ||
    lame --quiet -V 2 -t "$media/long.wav" "$media/long-vbr-noxing.mp3"
[ -f "$media/long.mid" ] || python3 "$root/tests/media/make-midi.py" 600 "$media/long.mid"

# The true length is the source's 600 s. An MP3 without a LAME tag also
# decodes the encoder's delay and the padding of its last frame (< 0.05 s).
# "net" takes off the start-up of a process that loads the same libraries
# and exits, which gst-discoverer-1.0 does not have to pay.
start=$(mktemp)
hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$start" "$bench --noop" \
    >/dev/null 2>&1
noop=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000)' "$start")
rm -f "$start"
printf 'process start-up of bench_open alone: %.1f ms\n\n' "$noop"

printf '%-22s %10s %11s %7s %9s %9s %11s\n' file binding_ms discover_ms ratio net_ratio binding_s discover_s
for f in long.wav long-cbr.mp3 long-vbr-noxing.mp3 long.mid; do
    path="$media/$f"
    json=$(mktemp)
    hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$json" \
        "$bench --open-once $path" "gst-discoverer-1.0 $path" >/dev/null 2>&1
    ours=$("$bench" --open-once "$path" 2>/dev/null | awk '{ print $1 }')
    theirs=$(gst-discoverer-1.0 "$path" 2>/dev/null |
        awk '/Duration:/ { split($2, t, ":"); printf "%.6f", t[1] * 3600 + t[2] * 60 + t[3]; exit }')
    python3 - "$json" "$f" "$noop" "$ours" "$theirs" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))["results"]
binding, discoverer = (r["mean"] * 1000 for r in data)
name, noop, ours, theirs = sys.argv[2:6]
net = (binding - float(noop)) / discoverer
print(f"{name:22s} {binding:10.1f} {discoverer:11.1f} {binding / discoverer:7.2f} {net:9.2f} "
      f"{float(ours):9.3f} {float(theirs or 'nan'):11.3f}")
PY
    rm -f "$json"
done

# Memory: resident set of a process whose idle binding has a file open,
# against the peak of gst-discoverer-1.0 on the same file.
path="$media/long-cbr.mp3"
set -- $("$bench" --open-once "$path" 2>/dev/null)
theirs=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' gst-discoverer-1.0 "$path")
awk -v rss="$3" -v hwm="$4" -v base="$5" -v theirs="$theirs" 'BEGIN {
    printf "\nidle binding, long-cbr.mp3 open: RSS %d kB (peak %d kB; %d kB before the player)\n", rss, hwm, base
    printf "gst-discoverer-1.0 peak RSS: %d kB; ratio binding peak / discoverer peak: %.2f\n", theirs, hwm / theirs
}'
