#!/bin/sh
# install.sh BUILD_DIR: installs the build into a temporary prefix and checks
# what the desktop finds there: both programs, valid desktop entries and
# AppStream metainfo, the icons at every size; then the installed Kovra starts
# shows up in the session's MPRIS list and loads a sample skin (run under
# scripts/with-xvfb and dbus-run-session).
. "$(dirname "$0")/lib.sh"
build=$1
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "install: $(cat "$work/install.log")"

for program in kovra kovraskinner; do
    [ -x "$prefix/bin/$program" ] || fail "no $prefix/bin/$program"
done

for id in org.kovra.Kovra org.kovra.KovraSkinner; do
    entry="$prefix/share/applications/$id.desktop"
    [ -f "$entry" ] || fail "no desktop entry $id"
    desktop-file-validate "$entry" || fail "desktop-file-validate $id"
    metainfo="$prefix/share/metainfo/$id.metainfo.xml"
    [ -f "$metainfo" ] || fail "no metainfo $id"
    appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 ||
        fail "appstreamcli $id: $(cat "$work/as.log")"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$id metainfo launches another entry"

    # The entry names an installed program and an installed icon.
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$exec" ] || fail "$id runs $exec, which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ "$icon" = "$id" ] || fail "$id shows icon $icon"
    icons="$prefix/share/icons/hicolor"
    grep -q '<svg' "$icons/scalable/apps/$icon.svg" || fail "no scalable icon $icon"
    for size in 16 22 24 32 48 64 128 256; do
        png="$icons/${size}x$size/apps/$icon.png"
        [ -f "$png" ] || fail "no $png"
        [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] ||
            fail "$png is $(identify -format '%wx%h' "$png")"
    done
done

# A file manager offers Kovra for every kind of file it plays: the types the
# entry declares are those the desktop finds in such files.
update-desktop-database "$prefix/share/applications"
media="$work/media"
mkdir "$media"
sox -q -n -r 32000 "$media/a.wav" synth 0.2 sine 440
for kind in au snd flac ogg; do sox -q "$media/a.wav" "$media/a.$kind"; done
lame --quiet "$media/a.wav" "$media/a.mp3"
twolame --quiet "$media/a.wav" "$media/a.mp2"
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0' >"$media/a.mid"
printf '#EXTM3U\n%s\n' "$media/a.wav" >"$media/a.m3u"
for file in "$media"/*; do
    type=$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
    PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share" gio mime "$type" |
        grep -q 'org.kovra.Kovra.desktop' || fail "$file ($type) is not offered to Kovra"
done

# The installed player runs, offers itself to the desktop, and finds a
# sample skin's picture in its data folder: the skin file is elsewhere and
# names the picture only (run under scripts/with-xvfb, for the dialog).
[ -f "$prefix/share/kovra/skins/ember.bmp" ] || fail "no sample skins installed"
cp "$prefix/share/kovra/skins/ember.kvs" "$work/"
size=$(identify -format '%wx%h' "$prefix/share/kovra/skins/ember.bmp")
export XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$work/data"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start "$prefix/bin/kovra"
wait_until "$startup" listed || fail "installed kovra is not in the MPRIS list: $(cat "$work/kovra.log")"
timeout 60 /usr/bin/python3 "$(dirname "$0")/skin_check.py" "$work/ember.kvs" "$size" ||
    fail "installed kovra did not load the sample skin; it said: $(cat "$work/kovra.log")"

# Opening a file from the file manager runs the entry with it: the running
# Kovra is handed the file and plays it.
song="$work/desk tone.mp3"
make_song "$song"
PATH="$prefix/bin:$PATH" gio launch "$prefix/share/applications/org.kovra.Kovra.desktop" "$song" ||
    fail "gio launch failed"
wait_until 10 metadata_is xesam:url "file://$(echo "$song" | sed 's/ /%20/g')" ||
    fail "the launched file did not reach Kovra: $(playerctl -p kovra metadata xesam:url 2>&1)"
wait_until 10 status_is Playing || fail "the launched file is not playing"
echo "install: ok"
