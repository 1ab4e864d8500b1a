# gapless.sh KOVRA: a playlist of two tones, opened over MPRIS, must come out
# of a private PulseAudio's null sink back to back, with no silence between
# them longer than 5 ms. A silent stream of low latency keeps the null sink
# running at a sound card's pace: an idle one sits at its 2 s maximum
# latency and holds up every new stream.
. "$(dirname "$0")/lib.sh"
kovra=$1

start_sound_server
pacat -p -d cap --latency-msec=10 --format=s16le --rate=44100 --channels=2 </dev/zero &
pids="$pids $!"

# Two tones of three seconds at -6 dBFS that start and end at full level:
# long enough that the first asks for the second while it plays.
sox -q -n -r 44100 -c 2 -b 16 "$work/a.wav" synth 3 sine 440 vol 0.5
sox -q -n -r 44100 -c 2 -b 16 "$work/b.wav" synth 3 sine 660 vol 0.5
printf '%s\n%s\n' "$work/a.wav" "$work/b.wav" >"$work/list.m3u"

QT_QPA_PLATFORM=offscreen start "$kovra"
wait_until "$startup" sh -c 'playerctl -l | grep -q kovra' || fail "Kovra not on the bus"

parec -d cap.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
    >"$work/rec.raw" 2>/dev/null &
rec=$!
pids="$pids $rec"
# Recording, and silence before the list starts.
wait_until 10 test -s "$work/rec.raw" || fail "nothing recorded"
sleep 0.3
playerctl -p kovra open "file://$work/list.m3u"
sleep 7.5
kill "$rec"

/usr/bin/python3 "$(dirname "$0")/gap_check.py" "$work/rec.raw" 6 5 ||
    fail "the playlist's entries did not follow one another without a gap"
