#!/bin/sh
# CPU of Kovra while idle with nothing open, against a minimal Qt program
# running the same three timers. Usage: bench/idle.sh [BUILD_DIR] [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
exec dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    idle "$build/bin/kovra" "$build/bench/qt_reference_window" "${2:-20}"
