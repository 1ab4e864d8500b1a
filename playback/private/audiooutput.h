#pragma once

#include <gst/gst.h>

// Where playback goes: the desktop's default audio device through
// autoaudiosink, or, on a machine without any device, a null sink that
// still runs against the clock so that positions advance in real time.
class AudioOutput {
public:
    // Probes the devices once per process (GStreamer must be initialised).
    static bool deviceAvailable();
    // A new, floating sink element for one pipeline.
    static GstElement *createSink();
    // Sets up an element of the decoding or output path as it is added to
    // the pipeline (playbin's element-setup signal): fewer, larger buffers,
    // and a short queue after the audio filters.
    static void configure(GstElement *element);
};
