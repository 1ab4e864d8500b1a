# gapless.sh KOVRA: a playlist of two tones, opened over MPRIS, must come out
# of a private PulseAudio's null sink back to back, with no silence between
# them longer than 5 ms.
. "$(dirname "$0")/lib.sh"
kovra=$1

start_paced_sound_server

# Two tones of three seconds at -6 dBFS that start and end at full level:
# long enough that the first asks for the second while it plays.
sox -q -n -r 44100 -c 2 -b 16 "$work/a.wav" synth 3 sine 440 vol 0.5
sox -q -n -r 44100 -c 2 -b 16 "$work/b.wav" synth 3 sine 660 vol 0.5
printf '%s\n%s\n' "$work/a.wav" "$work/b.wav" >"$work/list.m3u"

QT_QPA_PLATFORM=offscreen start "$kovra"
wait_until "$startup" sh -c 'playerctl -l | grep -q kovra' || fail "Kovra not on the bus"

record_playlist "$work/list.m3u" 7.5

/usr/bin/python3 "$(dirname "$0")/gap_check.py" "$work/rec.raw" 6 5 ||
    fail "the playlist's entries did not follow one another without a gap"
