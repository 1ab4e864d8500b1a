#!/bin/sh
# Start-up time of Kovra with a remembered skin (the ember sample, 300 x 250),
# from launch to its window being mapped at the skin's size, against the same
# Kovra remembering nothing: median of PAIRS pairs.
# Usage: bench/startup-remembered.sh [BUILD_DIR] [PAIRS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
exec dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 "$here/proc_bench.py" \
    remembered "$build/bin/kovra" "$build/bin/ember.kvs" 300x250 "${2:-15}"
