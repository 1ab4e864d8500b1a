// How soon an equalizer change made while playing is heard: the time from
// the change (at the playing position) to the first output 12 dB louder, on
// a sink that renders in real time as a sound card does (its own ring
// buffer, some 200 ms with PulseAudio, comes on top).
//
//   bench_audiofilter [benchmark flags]
#include "waitingplayer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cmath>
#include <gst/app/gstappsink.h>
#include <mutex>
#include <vector>

namespace {

struct Output {
    std::mutex mutex;
    std::vector<float> left; // first channel, in the order rendered

    static GstFlowReturn onSample(GstElement *sink, gpointer data) {
        auto *self = static_cast<Output *>(data);
        GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
        if (!sample)
            return GST_FLOW_EOS;
        GstMapInfo map;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto *values = reinterpret_cast<const float *>(map.data);
            std::lock_guard lock(self->mutex);
            for (gsize i = 0; i < map.size / sizeof(float); i += 2)
                self->left.push_back(values[i]);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }
};

AudioFilterSettings preAmp(double db) {
    AudioFilterSettings settings;
    settings.equalizerOn = true;
    settings.equalizerPreAmpDb = db;
    return settings;
}

void BM_EqualizerChangeHeard(benchmark::State &state) {
    const QString file = "/tmp/kovra-bench-sine-1k.wav";
    if (QProcess::execute("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", file, "synth",
                                  "3", "sine", "1000", "gain", "-24"}) != 0) {
        state.SkipWithError("sox failed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        Output output;
        WaitingPlayer player([&output]() -> GstElement * {
            GstElement *sink = gst_element_factory_make("appsink", nullptr);
            GstCaps *caps = gst_caps_from_string("audio/x-raw,format=F32LE,channels=2");
            g_object_set(sink, "caps", caps, "sync", TRUE, "emit-signals", TRUE, nullptr);
            gst_caps_unref(caps);
            g_signal_connect(sink, "new-sample", G_CALLBACK(Output::onSample), &output);
            return sink;
        });
        player.setAudioFilters(preAmp(-12));
        player.setVolume(0);
        player.setFileName(file);
        player.play();
        while (player.position().value_or(0) < 1.0)
            QThread::msleep(1);
        const double changedAt = *player.position();
        player.setAudioFilters(preAmp(0));
        while (player.playState() == PlayState::Playing)
            QThread::msleep(5);
        std::lock_guard lock(output.mutex);
        size_t louder = 0;
        for (size_t i = 0; i < output.left.size() && !louder; ++i)
            if (std::fabs(output.left[i]) > 0.03f)
                louder = i;
        const double latency = double(louder) / 44100 - changedAt;
        state.SetIterationTime(latency);
        total += latency;
    }
    state.counters["heard_after_ms"] = 1000 * total / double(state.iterations());
}
BENCHMARK(BM_EqualizerChangeHeard)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
