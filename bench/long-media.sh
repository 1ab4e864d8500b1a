# Sourced by the benchmark scripts: long_wav DIR makes DIR/long.wav once, ten
# minutes: five of a quiet tone, five of loud noise, so that a VBR file made
# from it says little about its average bit rate in its first frames.
long_wav() {
    [ -f "$1/long.wav" ] && return 0
    mkdir -p "$1"
    sox -q -n -r 44100 -c 2 -b 16 "$1/a.wav" synth 300 sine 440 gain -30
    sox -q -n -r 44100 -c 2 -b 16 "$1/b.wav" synth 300 pinknoise gain -6
    sox -q "$1/a.wav" "$1/b.wav" "$1/long.wav"
    rm -f "$1/a.wav" "$1/b.wav"
}
