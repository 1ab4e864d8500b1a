#pragma once

#include <gst/gst.h>

// Settings of GStreamer's MIDI synthesizer (fluiddec) as the player wants
// them: a General MIDI soundfont from the system, and a gain that plays MIDI
// about as loud as recorded audio.
class MidiSynth {
public:
    static bool isSynth(GstElement *element);
    // Call from the thread that adds the element to the pipeline, before its
    // soundfont loads (playbin's element-setup signal).
    static void configure(GstElement *synth);
};
