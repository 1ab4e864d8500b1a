# loudness.sh KOVRA: ReplayGain as heard on a private PulseAudio's null
# sink. Kovra starts with remembered settings asking for track gains, a
# pre-amp and a gain for untagged songs, and plays a playlist of one tone
# in four files: tagged 0 dB (the reference), untagged, a FLAC tagged
# -6 dB (Vorbis comment) and an MP3 tagged -3 dB (ID3v2 TXXX). Each must
# come out at its own level within 0.2 dB, changing at the boundary.
. "$(dirname "$0")/lib.sh"
kovra=$1

start_paced_sound_server

sox -q -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 2 sine 440 vol 0.25
tag() { # gain out
    ffmpeg -v error -nostdin -y -i "$work/tone.wav" ${1:+-metadata "REPLAYGAIN_TRACK_GAIN=$1"} \
        "$2"
}
tag "+0.00 dB" "$work/ref.flac"
tag "" "$work/untagged.flac"
tag "-6.00 dB" "$work/quiet.flac"
# lame writes the priming into its own header, so the MP3 follows without
# a gap; --tv writes the TXXX frame.
lame --quiet --noreplaygain -b 256 --tv "TXXX=REPLAYGAIN_TRACK_GAIN=-3.00 dB" "$work/tone.wav" \
    "$work/mp3.mp3"
printf '%s\n' "$work/ref.flac" "$work/untagged.flac" "$work/quiet.flac" "$work/mp3.mp3" \
    >"$work/list.m3u"

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/kovra"
# Pre-amp +2 dB on tagged songs; untagged ones get -4 dB and no pre-amp.
cat >"$XDG_CONFIG_HOME/kovra/kovra.conf" <<'CONF'
[sound]
replaygain=track
replaygain-preamp=2
replaygain-fallback=-4
CONF

QT_QPA_PLATFORM=offscreen start "$kovra"
wait_until "$startup" sh -c 'playerctl -l | grep -q kovra' || fail "Kovra not on the bus"
record_playlist "$work/list.m3u" 9.5

# Levels against the reference (itself +2 dB): untagged -4 - 2, FLAC -6,
# MP3 -3.
/usr/bin/python3 "$(dirname "$0")/levels_check.py" "$work/rec.raw" 2 0.2 0 -6 -6 -3 ||
    fail "the songs did not play at their ReplayGain levels"
/usr/bin/python3 "$(dirname "$0")/gap_check.py" "$work/rec.raw" 8 5 ||
    fail "the level changes came with a gap"
echo "loudness: ok"
