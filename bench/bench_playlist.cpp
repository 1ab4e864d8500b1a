// The playlist editor's file commands and Add Song: Load of a 100000-line
// playlist into the list box, Save of the same list, and Add Song from the
// chosen path to the two new lines for 10-minute MP3s (CBR and VBR) measured
// by the real playback binding. References measured in the same run: a bare
// read and write of the same playlist bytes, a bare read of the whole MP3
// file (what a full frame scan cannot go below), and the binding alone
// opening the CBR song and reading its length.
#include "fakebindings.h"
#include "playlisteditor.h"
#include "waitingplayer.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace kovra;

namespace {
using Answer = FakeCommonDialog::Answer;

QString g_dir;
QString g_playlist;
QString g_cbr;
QString g_vbr;

class MeasuringBindings : public FakeBindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &) override {
        return std::make_unique<GstMediaPlayer>();
    }
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_ReadPlaylistReference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(g_playlist));
}

void BM_Load(benchmark::State &state) {
    FakeBindings fake;
    PlaylistEditor form(fake);
    auto *list = form.findChild<QListWidget *>();
    for (auto _ : state) {
        fake.dialog("playlistDialog").answers.push_back(Answer::file(g_playlist));
        form.load();
    }
    if (list->count() != 100000)
        state.SkipWithError("the playlist did not load");
}

void BM_WritePlaylistReference(benchmark::State &state) {
    const QByteArray bytes = readAll(g_playlist);
    const QString out = g_dir + "/reference.m3u";
    for (auto _ : state) {
        QFile f(out);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.flush();
    }
}

void BM_Save(benchmark::State &state) {
    FakeBindings fake;
    PlaylistEditor form(fake);
    fake.dialog("playlistDialog").answers.push_back(Answer::file(g_playlist));
    form.load();
    const QString out = g_dir + "/saved.m3u";
    for (auto _ : state) {
        fake.dialog("playlistDialog").answers.push_back(Answer::file(out));
        form.save();
    }
    if (readAll(out) != readAll(g_playlist))
        state.SkipWithError("the saved playlist differs");
}

void BM_ReadMp3Reference(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(g_cbr));
}

// The binding alone: open the song and read its length.
void BM_MeasureCbrReference(benchmark::State &state) {
    WaitingPlayer player;
    for (auto _ : state) {
        player.setFileName(g_cbr);
        benchmark::DoNotOptimize(player.duration());
    }
}

void addSong(benchmark::State &state, const QString &song) {
    MeasuringBindings bindings;
    PlaylistEditor form(bindings);
    form.newPlaylist();
    for (auto _ : state) {
        bindings.dialog("songDialog").answers.push_back(Answer::file(song));
        form.addSong();
        state.PauseTiming();
        if (form.lines().size() != 3)
            state.SkipWithError("Add Song added nothing");
        form.newPlaylist();
        state.ResumeTiming();
    }
}

void BM_AddSongCbr(benchmark::State &state) {
    addSong(state, g_cbr);
}
void BM_AddSongVbr(benchmark::State &state) {
    addSong(state, g_vbr);
}

BENCHMARK(BM_ReadPlaylistReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlaylistReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMp3Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureCbrReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSongCbr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSongVbr)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration for the summary.
class Collecting : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // in the benchmark's unit (ms)
};

bool makePlaylist(const QString &path) {
    QByteArray bytes = "#EXTM3U\r\n";
    for (int i = 1; i < 100000; ++i)
        bytes += i % 2 ? QByteArray("#EXTINF:") + QByteArray::number(180 + i % 300) +
                             ",Artist - Song number " + QByteArray::number(i) + "\r\n"
                       : "/home/user/Music/Some Album/" + QByteArray::number(i) + " - Song.mp3\r\n";
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A 10-minute two-tone MP3, made with sox and lame.
bool makeMp3(const QString &path, const QStringList &lameOptions) {
    QProcess sox, lame;
    sox.setStandardOutputProcess(&lame);
    sox.start("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", "-t", "wav", "-", "synth",
                      "600", "sine", "440", "sine", "660", "gain", "-12"});
    lame.start("lame", QStringList{"--quiet"} + lameOptions + QStringList{"-", path});
    return sox.waitForFinished(-1) && lame.waitForFinished(-1) && lame.exitCode() == 0 &&
           QFile::exists(path);
}
} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = dir.path();
    g_playlist = g_dir + "/big.m3u";
    g_cbr = g_dir + "/ten-minutes-cbr.mp3";
    g_vbr = g_dir + "/ten-minutes-vbr.mp3";
    if (!makePlaylist(g_playlist) || !makeMp3(g_cbr, {"-b", "128"}) ||
        !makeMp3(g_vbr, {"-V", "4"})) {
        std::fprintf(stderr, "cannot make the benchmark's files\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &t = reporter.times;
    auto ratio = [&](const char *name, const char *reference, const char *target) {
        if (t.count(name) && t.count(reference))
            std::printf("%-16s %8.2f ms  %6.1fx %s  (target %s)\n", name, t.at(name),
                        t.at(name) / t.at(reference), reference, target);
    };
    std::printf("\n");
    ratio("BM_Load", "BM_ReadPlaylistReference", "under 100 ms");
    ratio("BM_Save", "BM_WritePlaylistReference", "none");
    ratio("BM_AddSongCbr", "BM_ReadMp3Reference", "under 50 ms");
    ratio("BM_AddSongCbr", "BM_MeasureCbrReference", "under 50 ms");
    ratio("BM_AddSongVbr", "BM_ReadMp3Reference", "none");
    return 0;
}
