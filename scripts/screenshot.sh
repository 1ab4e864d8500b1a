#!/bin/sh
# screenshot.sh [KOVRA] [SKIN.kvs]: pictures of Kovra for the README, taken
# on a private X server: docs/kovra-builtin.png with the built-in skin, then
# docs/kovra-<skin>.png after loading the skin through the "Skin" label and
# its dialog, as a user would. KOVRA defaults to build/bin/kovra, SKIN to
# the ember sample skin next to it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
kovra=$(realpath "${1:-$root/build/bin/kovra}")
skin=$(realpath "${2:-$(dirname "$kovra")/ember.kvs}")

if [ -z "${KOVRA_SCREENSHOT_INNER:-}" ]; then
    KOVRA_SCREENSHOT_INNER=1 exec "$root/scripts/with-xvfb" "$0" "$kovra" "$skin"
fi

mkdir -p "$root/docs"
shot() { # shot NAME: the screen cropped to Kovra's window
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$root/docs/$1.png"
    echo "screenshot.sh: docs/$1.png (${WIDTH}x${HEIGHT})"
}

# A plain slate desktop shows the window's outline.
backdrop=$(mktemp --suffix=.png)
convert -size 16x16 xc:'#5a6470' "$backdrop"
display -window root "$backdrop" || true
rm -f "$backdrop"
"$kovra" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Kovra' | head -n 1)
xdotool windowmove "$win" 80 60
shot kovra-builtin

# "Skin" lies at 176, 168 (49 x 17) on the face; its right-aligned caption
# ends near the right edge.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 215)) $((Y + 175)) click 1
dialog=$(xdotool search --sync --onlyvisible --pid "$pid" --name 'Open|Skin|kvs' | grep -v "^$win\$" | head -n 1)
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$skin"
xdotool key Return
sleep 1
shot "kovra-$(basename "$skin" .kvs)"
