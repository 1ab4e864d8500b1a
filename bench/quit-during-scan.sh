#!/bin/sh
# How long Kovra takes to end when told to quit (MPRIS Quit, as the window's
# Exit label does) while the length scan of a 2-hour MP3 it was given runs:
# from the call to the process being gone, the median and the longest of
# RUNS runs, for each build named.
# Usage: bench/quit-during-scan.sh BUILD_DIR... (RUNS=5, SETTLE=0.05 s from
# the player's appearing on the bus to the Quit, COLD=0 by default)
# The 2-hour MP3 is bench_playbackstall's (in KOVRA_BENCH_MEDIA).
set -eu
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || exec dbus-run-session -- "$0" "$@"
media=${KOVRA_BENCH_MEDIA:-/tmp/kovra-bench-media}
song=$media/long.mp3
[ -f "$song" ] || { echo "no $song: run bench_playbackstall once first" >&2; exit 1; }
runs=${RUNS:-5}
export QT_QPA_PLATFORM=offscreen
now_ms() { date +%s%3N; }
for build in "$@"; do
    times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        i=$((i + 1))
        # The scan reads the file from the disk (COLD=1: its pages dropped from
        # the cache first) or from the cache, as after a first run.
        if [ "${COLD:-0}" = 1 ]; then
            dd if="$song" iflag=nocache count=0 2>/dev/null
        else
            cat "$song" >/dev/null
        fi
        XDG_CONFIG_HOME=$(mktemp -d) "$build/bin/kovra" "$song" >/dev/null 2>&1 &
        pid=$!
        until dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kovra \
            /org/mpris/MediaPlayer2 org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; do
            sleep 0.02
        done
        sleep "${SETTLE:-0.05}" # the open, and with it the scan, is under way
        start=$(now_ms)
        dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.kovra \
            /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit
        while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ]; do
            sleep 0.005
        done
        end=$(now_ms)
        wait "$pid" 2>/dev/null || true
        times="$times $((end - start))"
    done
    sorted=$(echo "$times" | tr ' ' '\n' | grep . | sort -n)
    median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
    longest=$(echo "$sorted" | tail -n 1)
    echo "$build: quit during the scan: median ${median} ms, longest ${longest} ms (runs:$times)"
done
