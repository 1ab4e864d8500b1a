#include "midisynth.h"

#include "sharedlibrary.h"

#include <QFileInfo>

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
// OpenMP is whatever the synthesizer brought along: found, never loaded.
struct OpenMp {
    void (*setNumThreads)(int) = nullptr;
};
const LazyLibrary<OpenMp> openMpLibrary("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD,
                                        [](const SharedLibrary &library, OpenMp &table) {
                                            return library.resolve(table.setNumThreads,
                                                                   "omp_set_num_threads");
                                        });

void loadOnThisThreadOnly() {
    if (const OpenMp *openMp = openMpLibrary.get())
        openMp->setNumThreads(1);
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
