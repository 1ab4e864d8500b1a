# formatchange.sh KOVRA: playlists of two entries whose sample rate, channel
# count or kind differ, opened over MPRIS at a low volume, must come out of
# a private PulseAudio's null sink back to back, with no silence between
# them longer than 5 ms and the second entry as loud as the first (within
# 0.5 dB). A silent stream of low latency keeps the null sink running at a
# sound card's pace (see gapless.sh). MPEG-4 audio comes only second: a
# mono AAC file from ffmpeg ends in some 26 ms of its encoder's padding,
# which the file itself holds.
. "$(dirname "$0")/lib.sh"
kovra=$1
here=$(dirname "$0")

start_paced_sound_server

# tone NAME RATE CHANNELS FREQUENCY: two seconds at -6 dBFS, in the kind
# its name's suffix says.
tone() {
    sox -q -n -r "$2" -c "$3" -b 16 "$work/$1.wav" synth 2 sine "$4" vol 0.5
    case $1 in
    *.wav) mv "$work/$1.wav" "$work/$1" ;;
    *.flac | *.ogg) sox -q "$work/$1.wav" "$work/$1" && rm "$work/$1.wav" ;;
    *.mp3) lame --quiet -b 192 "$work/$1.wav" "$work/$1" && rm "$work/$1.wav" ;;
    *.opus) ffmpeg -nostdin -loglevel error -i "$work/$1.wav" -c:a libopus -b:a 128k "$work/$1" &&
        rm "$work/$1.wav" ;;
    *.m4a) ffmpeg -nostdin -loglevel error -i "$work/$1.wav" -c:a aac -b:a 192k "$work/$1" &&
        rm "$work/$1.wav" ;;
    esac
}

# play_case FIRST SECOND: plays list.m3u once and says what was heard;
# the output ends in FAILED when there was a gap or a change of level.
play_case() {
    record_playlist "$work/list.m3u" 5
    playerctl -p kovra stop
    echo "$1 -> $2:"
    ok=1
    /usr/bin/python3 "$here/gap_check.py" "$work/rec.raw" 4 5 || ok=0
    /usr/bin/python3 "$here/level_check.py" "$work/rec.raw" 2 0.5 || ok=0
    [ "$ok" = 1 ] || { echo FAILED; return 1; }
}

QT_QPA_PLATFORM=offscreen start "$kovra"
wait_until "$startup" sh -c 'playerctl -l | grep -q kovra' || fail "Kovra not on the bus"
playerctl -p kovra volume 0.1

failed=""
# first second: NAME:RATE:CHANNELS each
while read -r first second; do
    [ -n "$first" ] || continue
    a=$(echo "$first" | cut -d: -f1)
    b=$(echo "$second" | cut -d: -f1)
    tone "$a" "$(echo "$first" | cut -d: -f2)" "$(echo "$first" | cut -d: -f3)" 440
    tone "$b" "$(echo "$second" | cut -d: -f2)" "$(echo "$second" | cut -d: -f3)" 660
    printf '%s\n%s\n' "$work/$a" "$work/$b" >"$work/list.m3u"
    # A case that fails is played once more: a loaded machine (a sanitizer
    # build beside other tests) can starve the sound server for a moment,
    # which does not happen twice in the same place, while a fault of the
    # hand-over shows every time.
    outcome=""
    for attempt in 1 2; do
        outcome=$(play_case "$first" "$second") && break
    done
    echo "$outcome"
    case $outcome in *FAILED*) failed="$failed $a>$b" ;; esac
    rm -f "$work/$a" "$work/$b"
done <<CASES
a.wav:44100:2 b.wav:48000:2
a.wav:44100:2 b.wav:44100:1
a.wav:22050:1 b.flac:48000:2
a.flac:48000:2 b.wav:22050:2
a.mp3:44100:2 b.ogg:48000:1
a.opus:48000:2 b.m4a:44100:2
a.wav:44100:1 b.mp3:22050:2
a.mp3:22050:2 b.m4a:48000:1
a.ogg:22050:2 b.opus:48000:1
CASES
[ -z "$failed" ] || fail "hand-overs with a gap or a level change:$failed"
