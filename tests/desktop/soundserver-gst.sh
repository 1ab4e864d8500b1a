# soundserver-gst.sh GST_TESTS FILTER: runs those player tests with a
# private PulseAudio as the desktop's sound server, so that the player
# plays to a real sound server's stream (with its own pace and latency)
# rather than to a clocked null output.
. "$(dirname "$0")/lib.sh"
start_sound_server
"$1" --gtest_filter="$2"
