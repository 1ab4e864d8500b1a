# soundserver.sh KOVRA: what a sound server really plays. Kovra runs against
# a private PulseAudio whose only output is a null sink; a two-entry
# playlist, opened over MPRIS, must come out at the start-up volume (-5 dB)
# in both entries, not only in the first.
. "$(dirname "$0")/lib.sh"
kovra=$1

start_sound_server

# Two entries of two seconds each, a sine at -6 dBFS peak.
sox -q -n -r 44100 -c 2 "$work/a.wav" synth 2 sine 440 vol 0.5
sox -q -n -r 44100 -c 2 "$work/b.wav" synth 2 sine 660 vol 0.5
printf '%s\n%s\n' "$work/a.wav" "$work/b.wav" >"$work/list.m3u"

QT_QPA_PLATFORM=offscreen start "$kovra"
wait_until "$startup" sh -c 'playerctl -l | grep -q kovra' || fail "Kovra not on the bus"

# Everything the null sink plays while the list runs, its silent ends cut
# off, should be the two entries back to back: about 4 s. The recording runs
# from before the open until the list has ended (the first start of a fresh
# build makes its plugin registry first, which can take seconds).
parec -d cap.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    >"$work/rec.raw" 2>/dev/null &
rec=$!
pids="$pids $rec"
wait_until 10 test -s "$work/rec.raw" || fail "nothing recorded"
playerctl -p kovra open "file://$work/list.m3u"
wait_until 30 status_is Playing || fail "the list did not start"
wait_until 30 status_is Stopped || fail "the list did not end"
sleep 0.5
kill "$rec"
wait "$rec" 2>/dev/null || true
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/rec.raw" "$work/rec.wav" \
    silence 1 0.01 -50d reverse silence 1 0.01 -50d reverse
length=$(soxi -D "$work/rec.wav")
# peak START: the peak level in dB of one second of the recording.
peak() {
    sox "$work/rec.wav" -n trim "$1" 1 stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'
}
first=$(peak 0.3)
second=$(awk -v l="$length" 'BEGIN { print l - 1.3 }')
second=$(peak "$second")
echo "heard $length s: first entry $first dB, second entry $second dB (expected about -11 dB)"
awk -v l="$length" -v a="$first" -v b="$second" 'BEGIN {
    ok = l > 3.5 && l < 4.6 && a > -12 && a < -10 && b > -12 && b < -10
    exit ok ? 0 : 1 }' || fail "the playlist's entries did not play at the set volume"
