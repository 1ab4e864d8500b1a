#!/bin/sh
# Sets Kovra up and starts it, on a Debian machine that may not even have make
# yet: installs what is missing, then builds and runs it as `make run` does.
# Make variables may follow, e.g. ./run.sh JOBS=4.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps
exec make run "$@"
