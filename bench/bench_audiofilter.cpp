// How soon an equalizer change made while playing is heard: the time from
// the change (at the playing position) to the first output 12 dB louder, on
// a sink that renders in real time as a sound card does, and on the sound
// server (its buffer comes on top), for a WAV file and for an MP3 (whose
// decoder hands on longer buffers), with the Equalizer window closed and
// open; the mean and the worst of nine changes.
//
//   bench_audiofilter [benchmark flags]
#include "heartbeat.h"
#include "waitingplayer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <gst/app/gstappsink.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Pulls an appsink's next sample and hands `take` its stereo F32 frames.
template <class Take> GstFlowReturn takeFrames(GstElement *sink, Take take) {
    GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_EOS;
    GstMapInfo map;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        take(reinterpret_cast<const float *>(map.data), map.size / sizeof(float) / 2);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// A 1 kHz sine at -24 dBFS, long enough to change the sound while it plays.
bool writeSine(benchmark::State &state, const QString &file, const char *seconds) {
    if (QProcess::execute("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", file, "synth",
                                  seconds, "sine", "1000", "gain", "-24"}) == 0)
        return true;
    state.SkipWithError("sox failed");
    return false;
}

struct Output {
    std::mutex mutex;
    std::vector<float> left; // first channel, in the order rendered

    static GstFlowReturn onSample(GstElement *sink, gpointer data) {
        auto *self = static_cast<Output *>(data);
        return takeFrames(sink, [self](const float *values, gsize frames) {
            std::lock_guard lock(self->mutex);
            for (gsize i = 0; i < frames; ++i)
                self->left.push_back(values[2 * i]);
        });
    }
};

AudioFilterSettings preAmp(double db) {
    AudioFilterSettings settings;
    settings.equalizerOn = true;
    settings.equalizerPreAmpDb = db;
    return settings;
}

// The same tone as an MP3: a decoder's buffers are longer than a WAV
// parser's, and more of the sound is filtered ahead of what is heard.
bool writeMp3(benchmark::State &state, const QString &wav, const QString &mp3) {
    if (QProcess::execute("lame", {"--quiet", "-b", "192", wav, mp3}) == 0)
        return true;
    state.SkipWithError("lame failed");
    return false;
}

// The tone of `seconds` at `stem`.wav, or for argument 1 as `stem`.mp3;
// empty when it could not be written (the benchmark is then skipped).
QString toneFile(benchmark::State &state, const QString &stem, const char *seconds) {
    const QString wav = stem + ".wav";
    const QString mp3 = stem + ".mp3";
    if (!writeSine(state, wav, seconds) || (state.range(0) && !writeMp3(state, wav, mp3)))
        return {};
    return state.range(0) ? mp3 : wav;
}

// Each change comes at another point of the buffers and segments on the
// way (offsets 0, 23, 46 ... ms, wrapping at 200): made at the same point
// every time, a change would be heard after the same time, best or worst.
constexpr int Changes = 9;
double changeOffset(int change) {
    return double(change * 23 % 200) / 1000;
}

// Mean and worst of the latencies, as counters.
void report(benchmark::State &state, const std::vector<double> &latencies) {
    if (latencies.empty())
        return;
    double total = 0, worst = 0;
    for (double latency : latencies) {
        total += latency;
        worst = std::max(worst, latency);
    }
    state.counters["heard_after_ms"] = 1000 * total / double(latencies.size());
    state.counters["worst_ms"] = 1000 * worst;
}

// First argument 0: a WAV file, 1: an MP3; second 1: made with the
// Equalizer window open (the player then cuts the sound into short pieces);
// timed by the sound heard.
void wavAndMp3(benchmark::internal::Benchmark *b) {
    b->ArgNames({"mp3", "window"})
        ->ArgsProduct({{0, 1}, {0, 1}})
        ->UseManualTime()
        ->Iterations(Changes)
        ->Unit(benchmark::kMillisecond);
}

void BM_EqualizerChangeHeard(benchmark::State &state) {
    const QString file = toneFile(state, "/tmp/kovra-bench-sine-1k", "3");
    if (file.isEmpty())
        return;
    std::vector<double> latencies;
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
        player.setTuningFilters(state.range(1) != 0);
        player.setVolume(0);
        player.setFileName(file);
        player.play();
        const double changeAt = 1.0 + changeOffset(int(latencies.size()));
        while (player.position().value_or(0) < changeAt)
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
        latencies.push_back(latency);
    }
    report(state, latencies);
}
BENCHMARK(BM_EqualizerChangeHeard)->Apply(wavAndMp3);

// What the sound server plays, recorded from its default sink's monitor:
// the time from the change to the first louder sound there, on the wall
// clock (the recording's own 10 ms come on top). Needs a sound server (a
// desktop session's, or the null sink bench/playback.sh starts).
struct Monitor {
    std::mutex mutex;
    qint64 louderAtUs = 0; // 0 until heard
    qint64 armedAtUs = 0;  // louder sound before this is the old level's

    static GstFlowReturn onSample(GstElement *sink, gpointer data) {
        auto *self = static_cast<Monitor *>(data);
        return takeFrames(sink, [self](const float *values, gsize frames) {
            const qint64 now = g_get_monotonic_time();
            std::lock_guard lock(self->mutex);
            for (gsize i = 0; i < frames && self->armedAtUs && !self->louderAtUs; ++i) {
                const qint64 at = now - qint64((frames - i) * 1000000 / 44100);
                if (at > self->armedAtUs && std::fabs(values[2 * i]) > 0.03f)
                    self->louderAtUs = at;
            }
        });
    }
};

void BM_EqualizerChangeHeardOnTheSoundServer(benchmark::State &state) {
    const QString file = toneFile(state, "/tmp/kovra-bench-sine-1k-long", "6");
    if (file.isEmpty())
        return;
    // The player sets GStreamer up (its own plugins) before anything else.
    auto player = std::make_unique<WaitingPlayer>();
    GstElement *recorder = gst_parse_launch(
        "pulsesrc device=@DEFAULT_MONITOR@ buffer-time=20000 latency-time=10000 ! "
        "audio/x-raw,format=F32LE,rate=44100,channels=2 ! appsink name=out sync=false "
        "emit-signals=true",
        nullptr);
    if (!recorder) {
        state.SkipWithError("no pulsesrc");
        return;
    }
    Monitor monitor;
    GstElement *out = gst_bin_get_by_name(GST_BIN(recorder), "out");
    g_signal_connect(out, "new-sample", G_CALLBACK(Monitor::onSample), &monitor);
    gst_object_unref(out);
    if (gst_element_set_state(recorder, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_object_unref(recorder);
        state.SkipWithError("no sound server to record");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        {
            std::lock_guard lock(monitor.mutex);
            monitor.louderAtUs = monitor.armedAtUs = 0;
        }
        if (!player)
            player = std::make_unique<WaitingPlayer>();
        player->setAudioFilters(preAmp(-12));
        player->setTuningFilters(state.range(1) != 0);
        player->setVolume(0);
        player->setFileName(file);
        player->play();
        // Past the start, when the sink's buffer is full.
        const double changeAt = 2.5 + changeOffset(int(latencies.size()));
        while (player->position().value_or(0) < changeAt)
            QThread::msleep(1);
        {
            std::lock_guard lock(monitor.mutex);
            monitor.armedAtUs = g_get_monotonic_time();
        }
        player->setAudioFilters(preAmp(0));
        qint64 louderAt = 0, armedAt = 0;
        for (int i = 0; i < 400 && !louderAt; ++i) {
            QThread::msleep(5);
            std::lock_guard lock(monitor.mutex);
            louderAt = monitor.louderAtUs;
            armedAt = monitor.armedAtUs;
        }
        player->stop();
        player.reset();
        if (!louderAt) {
            state.SkipWithError("the change was never heard");
            break;
        }
        const double latency = double(louderAt - armedAt) / 1e6;
        state.SetIterationTime(latency);
        latencies.push_back(latency);
    }
    gst_element_set_state(recorder, GST_STATE_NULL);
    gst_object_unref(recorder);
    report(state, latencies);
}
BENCHMARK(BM_EqualizerChangeHeardOnTheSoundServer)->Apply(wavAndMp3);

} // namespace

KOVRA_QT_BENCHMARK_MAIN()
