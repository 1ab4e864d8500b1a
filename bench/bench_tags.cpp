// The cost of reading a song's tag: one Filename write of the tag reader on
// a cached 5 MB MPEG file, and the player window's whole 650 ms tag tick.
// References measured in the same run: a bare stat() of the file, and the
// least file access the reader needs (open, read the last 128 bytes, close).
// Then the tick on an MP3 that also has an ID3v2 tag with a 5 MB cover: the
// ID3v1 tick alone against the tick that also keeps the rich tags, which
// finds the file unchanged.
#include "collectingreporter.h"
#include "currentsongtags.h"
#include "largecover.h"
#include "messagebox.h"
#include "mp3tagreader.h"
#include "songinfocache.h"
#include "taglibsonginforeader.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace kovra;

namespace {
QString g_song;
QString g_coverSong;

class NoMessages : public MessageBox {
public:
    void show(const QString &, const QString &) override {}
};

void BM_StatReference(benchmark::State &state) {
    const QByteArray path = QFile::encodeName(g_song);
    struct stat st {};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(path.constData(), &st));
}

void BM_OpenReadCloseReference(benchmark::State &state) {
    for (auto _ : state) {
        const QByteArray path = QFile::encodeName(g_song);
        struct stat st {};
        ::stat(path.constData(), &st);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        char bytes[128];
        benchmark::DoNotOptimize(::pread(fd, bytes, sizeof bytes, st.st_size - 128));
        ::close(fd);
    }
}

void BM_FilenameWrite(benchmark::State &state) {
    for (auto _ : state) {
        Mp3TagReader reader;
        reader.setFilename(g_song);
        benchmark::DoNotOptimize(reader.Title());
    }
}

void BM_TagTick(benchmark::State &state, const QString *song) {
    SongTag tag;
    NoMessages messages;
    CurrentSongTags tags(tag, [song] { return *song; }, messages, [] {});
    for (auto _ : state)
        tags.tick();
}

// As the player window ticks: the ID3v1 tick, then the rich tags kept.
void BM_TagTickKeepingRichTags(benchmark::State &state) {
    SongTag tag;
    NoMessages messages;
    CurrentSongTags tags(tag, [] { return g_coverSong; }, messages, [] {});
    TagLibSongInfoReader reader;
    SongInfoCache songInfo(reader);
    songInfo.update(g_coverSong); // the one read, when the file became current
    for (auto _ : state) {
        tags.tick();
        songInfo.update(g_coverSong);
    }
}

// The tick that finds a new current file: the whole rich read with its
// cover, hashed and found in the cover store.
void BM_RichTagsOfANewFile(benchmark::State &state) {
    TagLibSongInfoReader reader;
    for (auto _ : state) {
        SongInfoCache songInfo(reader);
        songInfo.update(g_coverSong);
        benchmark::DoNotOptimize(songInfo.coverFile());
    }
}

BENCHMARK(BM_StatReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenReadCloseReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilenameWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TagTick, plain, &g_song)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TagTick, cover, &g_coverSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagTickKeepingRichTags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichTagsOfANewFile)->Unit(benchmark::kMicrosecond);

bool writeSong(const QString &path) {
    // An MPEG frame header, 5 MB of audio-like bytes, and a tag.
    QByteArray bytes(5 * 1024 * 1024, '\0');
    bytes[0] = '\xff';
    bytes[1] = '\xfb';
    for (qsizetype i = 4; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) >> 3);
    QByteArray tag("TAG");
    tag += QByteArray("Benchmark title").leftJustified(30, ' ');
    tag += QByteArray("Benchmark artist").leftJustified(30, ' ');
    tag += QByteArray("Benchmark album").leftJustified(30, ' ');
    tag += "2024";
    tag += QByteArray("comment").leftJustified(30, ' ');
    tag += '\x11';
    bytes.replace(bytes.size() - 128, 128, tag);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// 30 s of tone encoded by lame, ending in the same ID3v1 tag as the song
// above, with an ID3v2 tag in front holding a 5 MB front cover.
bool writeCoverSong(const QString &path) {
    const QString wav = path + ".wav";
    if (!run("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "30", "sine",
                     "440"}) ||
        !run("lame", {"--quiet", "-b", "128", wav, path}))
        return false;
    QFile::remove(wav);
    {
        QFile song(path), tagged(g_song);
        if (!song.open(QIODevice::Append) || !tagged.open(QIODevice::ReadOnly) ||
            !tagged.seek(tagged.size() - 128) || song.write(tagged.read(128)) != 128)
            return false;
    }
    return addLargeCover(path);
}
} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir, cache;
    // Covers go to a private cache folder, not the user's.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    g_song = dir.filePath("song.mp3");
    g_coverSong = dir.filePath("cover.mp3");
    if (!dir.isValid() || !cache.isValid() || !writeSong(g_song) || !writeCoverSong(g_coverSong))
        return 1;
    for (const QString &song : {g_song, g_coverSong}) {
        QFile warm(song); // read once, so the benchmarks run on a cached file
        if (warm.open(QIODevice::ReadOnly))
            warm.readAll();
    }

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &t = reporter.micros;
    if (t.count("BM_StatReference") && t.count("BM_OpenReadCloseReference") &&
        t.count("BM_FilenameWrite") && t.count("BM_TagTick/plain")) {
        const double floor = t.at("BM_OpenReadCloseReference");
        std::printf("\nFilename write: %.2f us (goal under 50 us) = %.2fx stat(), "
                    "%.2fx open+read+close by hand\n",
                    t.at("BM_FilenameWrite"), t.at("BM_FilenameWrite") / t.at("BM_StatReference"),
                    t.at("BM_FilenameWrite") / floor);
        std::printf("Tag tick: %.2f us = %.2fx open+read+close; every 650 ms that is %.5f%% "
                    "of one core (goal well under 0.1%%)\n",
                    t.at("BM_TagTick/plain"), t.at("BM_TagTick/plain") / floor,
                    100.0 * t.at("BM_TagTick/plain") / 650000.0);
    }
    if (t.count("BM_TagTick/cover") && t.count("BM_TagTickKeepingRichTags"))
        std::printf("Tag tick keeping the rich tags of an unchanged MP3 with a 5 MB cover: "
                    "%.2f us = %.2fx the ID3v1 tick on it (goal within 1.2x)\n",
                    t.at("BM_TagTickKeepingRichTags"),
                    t.at("BM_TagTickKeepingRichTags") / t.at("BM_TagTick/cover"));
    if (t.count("BM_RichTagsOfANewFile"))
        std::printf("Rich tags of a new current file with that cover: %.0f us, once per file\n",
                    t.at("BM_RichTagsOfANewFile"));
    benchmark::Shutdown();
    return 0;
}
