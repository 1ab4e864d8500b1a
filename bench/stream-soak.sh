#!/bin/sh
# Kovra playing a loopback station for half an hour (or SECONDS): its
# resident memory against the same Kovra playing a file, and the memory's
# slope over the run. Usage: bench/stream-soak.sh [BUILD_DIR] [SECONDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
exec dbus-run-session -- "$here/../scripts/with-xvfb" /usr/bin/python3 \
    "$here/../tests/stream/stream_session.py" "$build/bin/kovra" "$build/testdata/media" \
    "${2:-1800}"
