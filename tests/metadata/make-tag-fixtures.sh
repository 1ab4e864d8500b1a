#!/bin/sh
# Writes the tagged song fixtures of the metadata tests into OUTDIR: one
# short tone per kind, tagged by lame, ffmpeg or by hand as README.md lists.
# The tag values here are the ones the tests expect, literally.
# usage: make-tag-fixtures.sh OUTDIR
set -eu
out=$1
here=$(dirname "$0")
mkdir -p "$out"
tmp=$(mktemp -d "$out/.work.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# Debian's own Python, where python3-mutagen is installed.
py=/usr/bin/python3
ff() { ffmpeg -v error -nostdin -y "$@"; }

sox -q -n -r 44100 -c 2 -b 16 "$tmp/tone.wav" synth 1 sine 440 sine 660 gain -12
lame --quiet -b 128 "$tmp/tone.wav" "$tmp/tone.mp3"
# Pictures: a 16x16 red PNG and a 16x16 blue JPEG.
ff -f lavfi -i color=red:s=16x16 -frames:v 1 "$tmp/red.png"
ff -f lavfi -i color=blue:s=16x16 -frames:v 1 -c:v mjpeg "$tmp/blue.jpg"

cp "$tmp/tone.mp3" "$tmp/untagged.mp3"
sox -q "$tmp/tone.wav" "$tmp/untagged.flac"

lame --quiet -b 128 --id3v1-only --tt "V1 Title" --ta "V1 Artist" --tl "V1 Album" \
    --ty 1999 --tn 4 "$tmp/tone.wav" "$tmp/id3v1.mp3"

# ffmpeg writes ID3v2 text frames; "date" becomes TYER in 2.3 and TDRC in 2.4.
# No Xing header: these files state no length.
tagged() { # extra-options... output
    ff -i "$tmp/tone.mp3" -c copy -map_metadata -1 -write_xing 0 "$@"
}
tagged -id3v2_version 3 -metadata title="Zoë Łukasz" -metadata artist="Anaïs Ørsted" \
    -metadata album="Żółw" -metadata date=2003 -metadata track=7/12 "$tmp/id3v23.mp3"
tagged -id3v2_version 4 -metadata title="Zoë Łukasz" -metadata artist="Anaïs Ørsted" \
    -metadata album="Żółw" -metadata date=2004 -metadata track=8 "$tmp/id3v24.mp3"
# Both tags with different titles: ID3v2.4 from ffmpeg, then an ID3v1.1 tag
# written byte by byte at the end.
tagged -id3v2_version 4 -metadata title="V2 Title" -metadata artist="V2 Artist" \
    "$tmp/both.mp3"
"$py" "$here/write-tags.py" id3v1 "$tmp/both.mp3" "V1 Title" "V1 Artist" "V1 Album" 1998 3
"$py" "$here/write-tags.py" id3v22 "$tmp/tone.mp3" "$tmp/id3v22.mp3" \
    "Zoë Łukasz" "Old Artist" "Old Album" 1997 5
"$py" "$here/write-tags.py" ape "$tmp/tone.mp3" "$tmp/ape.mp3" \
    "APE Title" "APE Artist" "APE Album" 2001 6 "$tmp/red.png"

# Front cover in an MP3 (ID3v2.3 APIC) and, after a back cover, in a FLAC
# (METADATA_BLOCK_PICTURE); ffmpeg takes the picture type from the comment.
ff -i "$tmp/tone.mp3" -i "$tmp/blue.jpg" -map 0:a -map 1:v -c copy -map_metadata -1 \
    -id3v2_version 3 -metadata title="With Cover" -metadata:s:v comment="Cover (front)" \
    "$tmp/cover.mp3"
ff -i "$tmp/tone.wav" -i "$tmp/red.png" -i "$tmp/blue.jpg" -map 0:a -map 1:v -map 2:v \
    -c:a flac -c:v copy -disposition:v attached_pic -metadata title="With Covers" \
    -metadata:s:v:0 comment="Cover (back)" -metadata:s:v:1 comment="Cover (front)" \
    "$tmp/cover.flac"

# Vorbis comments and MP4 atoms, each written by ffmpeg's muxer.
kind() { # codec output
    ff -i "$tmp/tone.wav" -c:a "$1" -map_metadata -1 -metadata title="Zoë Łukasz" \
        -metadata artist="Anaïs Ørsted" -metadata album="Żółw" -metadata date=2011 \
        -metadata track=9 "$2"
}
kind flac "$tmp/tagged.flac"
kind libvorbis "$tmp/tagged.ogg"
kind libopus "$tmp/tagged.opus"
kind aac "$tmp/tagged.m4a"

# The peer check: the same kinds tagged by mutagen.
for ext in mp3 flac ogg opus m4a; do
    src="$tmp/untagged.$ext"
    [ -e "$src" ] || ff -i "$tmp/tone.wav" -map_metadata -1 "$src"
    "$py" "$here/write-tags.py" mutagen "$src" "$tmp/mutagen.$ext" "$tmp/red.png"
done
# A cover of 34 MiB, past what a song's tags may take in all.
"$py" "$here/write-tags.py" bigcover "$tmp/untagged.m4a" "$tmp/bigcover.m4a" "$tmp/red.png" \
    35651584
cp "$tmp/red.png" "$tmp/blue.jpg" "$tmp/"*.mp3 "$tmp/"*.flac "$tmp/"*.ogg "$tmp/"*.opus \
    "$tmp/"*.m4a "$out/"
