#!/bin/sh
# Sets Kovra up and runs its whole test suite, on a Debian machine that may not
# even have make yet: installs what is missing, then builds and tests it as
# `make test` does. Make variables may follow, e.g. ./test.sh JOBS=4.
set -eu
cd "$(dirname "$0")"
sh scripts/install-deps
exec make test "$@"
