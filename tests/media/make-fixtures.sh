#!/bin/sh
# Writes the media fixtures of the binding tests into OUTDIR: short files of
# every type the player opens, each of a known length (see README.md).
# usage: make-fixtures.sh OUTDIR
set -eu
out=$1
here=$(dirname "$0")
mkdir -p "$out"
tmp=$(mktemp -d "$out/.work.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# A steady two-tone signal at -12 dBFS peak: loud enough to measure, far from
# clipping, and with some spectral content so that VBR encoding varies.
tone() { # seconds file
    sox -q -n -r 44100 -c 2 -b 16 "$2" synth "$1" sine 440 sine 660 gain -12
}

tone 1 "$tmp/tone-1s.wav"
tone 2 "$tmp/tone-2s.wav"
tone 3 "$tmp/tone-3s.wav"
sox -q "$tmp/tone-3s.wav" -t au "$tmp/tone-3s.au"
sox -q "$tmp/tone-3s.wav" -t au "$tmp/tone-3s.snd"
lame --quiet -b 128 "$tmp/tone-3s.wav" "$tmp/tone-3s-cbr.mp3"
lame --quiet -b 128 "$tmp/tone-1s.wav" "$tmp/tone-1s-cbr.mp3"
lame --quiet -V 4 "$tmp/tone-3s.wav" "$tmp/tone-3s-vbr.mp3"
# -t: no Xing/LAME header, so only a full frame scan gives the exact length.
lame --quiet -V 4 -t "$tmp/tone-3s.wav" "$tmp/tone-3s-vbr-noxing.mp3"
twolame --quiet -b 192 "$tmp/tone-3s.wav" "$tmp/tone-3s.mp2"
sox -q "$tmp/tone-3s.wav" "$tmp/tone-3s.flac"
sox -q "$tmp/tone-3s.wav" -C 3 "$tmp/tone-3s.ogg"
# ffmpeg's containers state the encoder's priming (Opus pre-skip, the MP4
# edit list), so a decoder gives back exactly the 3 s that went in.
ffmpeg -v error -nostdin -i "$tmp/tone-3s.wav" -c:a libopus -b:a 96k "$tmp/tone-3s.opus"
ffmpeg -v error -nostdin -i "$tmp/tone-3s.wav" -c:a aac -b:a 128k "$tmp/tone-3s.m4a"
# Loudness, tone and order: a sine near full scale (for clipping), sines at
# three equalizer band centres, pink noise, and five tones of distinct pitch.
sox -q -n -r 44100 -c 2 -b 16 "$tmp/loud-2s.flac" synth 2 sine 1000 gain -1
for f in 125 1000 8000; do
    sox -q -n -r 44100 -c 2 -b 16 "$tmp/sine-$f.wav" synth 2 sine $f gain -24
done
sox -q -n -r 44100 -c 2 -b 16 "$tmp/pink-3s.wav" synth 3 pinknoise gain -18
for f in 300 400 500 600 700; do
    sox -q -n -r 44100 -c 2 -b 16 "$tmp/pitch-$f.wav" synth 1 sine $f gain -12
done
python3 "$here/make-midi.py" 3 "$tmp/melody-3s.mid" "$tmp/melody-3s.rmi"
# Not audio at all: 64 KiB of fixed pseudo-random bytes.
python3 -c 'import random,sys; random.seed(7); sys.stdout.buffer.write(random.randbytes(65536))' \
    >"$tmp/random.bin"

mv "$tmp"/* "$out/"
