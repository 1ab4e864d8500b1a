// The cost of reading a song's tag: one Filename write of the tag reader on
// a cached 5 MB MPEG file, and the player window's whole 650 ms tag tick.
// References measured in the same run: a bare stat() of the file, and the
// least file access the reader needs (open, read the last 128 bytes, close).
#include "clsmp3info.h"
#include "collectingreporter.h"
#include "currentsongtags.h"
#include "messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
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
        clsMP3Info reader;
        reader.setFilename(g_song);
        benchmark::DoNotOptimize(reader.Title());
    }
}

void BM_TagTick(benchmark::State &state) {
    QLineEdit title, artist, album, year, comment, genreCode;
    QComboBox combo;
    NoMessages messages;
    CurrentSongTags tags(
        {&title, &artist, &album, &year, &comment, &genreCode, &combo}, [] { return g_song; },
        messages, [] {});
    for (auto _ : state)
        tags.tick();
}

BENCHMARK(BM_StatReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenReadCloseReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilenameWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagTick)->Unit(benchmark::kMicrosecond);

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
} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_song = dir.filePath("song.mp3");
    if (!dir.isValid() || !writeSong(g_song))
        return 1;
    QFile warm(g_song); // read once, so the benchmarks run on a cached file
    if (warm.open(QIODevice::ReadOnly))
        warm.readAll();

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &t = reporter.micros;
    if (t.count("BM_StatReference") && t.count("BM_OpenReadCloseReference") &&
        t.count("BM_FilenameWrite") && t.count("BM_TagTick")) {
        const double floor = t.at("BM_OpenReadCloseReference");
        std::printf("\nFilename write: %.2f us (goal under 50 us) = %.2fx stat(), "
                    "%.2fx open+read+close by hand\n",
                    t.at("BM_FilenameWrite"), t.at("BM_FilenameWrite") / t.at("BM_StatReference"),
                    t.at("BM_FilenameWrite") / floor);
        std::printf("Tag tick: %.2f us = %.2fx open+read+close; every 650 ms that is %.5f%% "
                    "of one core (goal well under 0.1%%)\n",
                    t.at("BM_TagTick"), t.at("BM_TagTick") / floor,
                    100.0 * t.at("BM_TagTick") / 650000.0);
    }
    benchmark::Shutdown();
    return 0;
}
