#!/bin/sh
# commandline.sh KOVRASKINNER: --help and --version print to stdout and exit 0
# without any display; an unknown option or a file name prints the usage to
# stderr and exits 2, before a display is asked for.
set -u
skinner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$skinner" "$@" \
        >"$work/out" 2>"$work/err" || status=$?
}

for option in --help -h --version; do
    run "$option"
    [ "$status" -eq 0 ] || fail "$option exited $status: $(cat "$work/err")"
    [ -s "$work/err" ] && fail "$option wrote to stderr: $(cat "$work/err")"
    case "$option" in
    --version) grep -qx 'KovraSkinner 2.2b' "$work/out" || fail "--version said: $(cat "$work/out")" ;;
    *) head -n 1 "$work/out" | grep -q '^Usage: kovraskinner' || fail "$option said: $(cat "$work/out")" ;;
    esac
done

for argument in --bogus sunset.kvs; do
    run "$argument"
    [ "$status" -eq 2 ] || fail "$argument exited $status"
    [ -s "$work/out" ] && fail "$argument wrote to stdout: $(cat "$work/out")"
    grep -q -- "$argument" "$work/err" && grep -q '^Usage: kovraskinner' "$work/err" ||
        fail "$argument said: $(cat "$work/err")"
done
echo "kovraskinner command line: ok"
