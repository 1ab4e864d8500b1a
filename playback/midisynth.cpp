#include "midisynth.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace {

// fluidsynth's default master gain (0.2) leaves General MIDI songs some
// 25 dB below ordinary recordings; this brings them close.
constexpr double SynthGain = 2.0;
const char *const SoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                  "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// fluidsynth loads soundfonts in an OpenMP parallel loop, and OpenMP keeps a
// team of workers (one per core) alive for every thread that ever ran such a
// loop. GStreamer's streaming threads come from a pool, so every file would
// leave more idle workers behind. One thread is plenty for one soundfont;
// the limit is per thread, and this is the thread that loads it.
void loadOnThisThreadOnly() {
    using SetThreads = void (*)(int);
    static const SetThreads setThreads = []() -> SetThreads {
        void *openMp = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return openMp ? reinterpret_cast<SetThreads>(dlsym(openMp, "omp_set_num_threads"))
                      : nullptr;
    }();
    if (setThreads)
        setThreads(1);
}

} // namespace

bool MidiSynth::isSynth(GstElement *element) {
    GstElementFactory *factory = gst_element_get_factory(element);
    return factory && g_strcmp0(GST_OBJECT_NAME(factory), "fluiddec") == 0;
}

void MidiSynth::configure(GstElement *synth) {
    for (const char *soundFont : SoundFonts) {
        if (QFileInfo::exists(QString::fromUtf8(soundFont))) {
            g_object_set(synth, "soundfont", soundFont, nullptr);
            break;
        }
    }
    g_object_set(synth, "synth-gain", SynthGain, nullptr);
    loadOnThisThreadOnly();
}
