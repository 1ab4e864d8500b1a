#!/bin/sh
# Start-up time of Kovra, from launch to its window being mapped, against a
# minimal Qt program mapping one frameless window: median of PAIRS pairs.
# Usage: bench/startup.sh [BUILD_DIR] [PAIRS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
exec dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    startup "$build/bin/kovra" "$build/bench/qt_reference_window" "${2:-15}"
