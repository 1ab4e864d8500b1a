// The cost of reading a song's rich tags, once per current file, from a
// cached file: an MP3 with an ID3v2 tag and a 5 MB front cover, a FLAC and
// an M4A (30 s each, tagged). Reference measured in the same run on the
// same file: a bare open, read of the first 4 KiB and close.
#include "collectingreporter.h"
#include "taglibsonginforeader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {
// The order in which the summary at the end of main prints its rows; the benchmarks themselves run
// in the map's sorted order: flac, m4a, mp3.
const char *const Kinds[] = {"mp3", "flac", "m4a"};
// Path of each song by its kind. writeSongs fills it before any benchmark is registered; the
// benchmarks look up with operator[], which would add an empty path for an unknown kind.
std::map<std::string, QString> g_songs;

// Runs a program to its end and tells whether it succeeded. A program that cannot start, takes
// over two minutes, crashes or exits non-zero gives false; the exit code means something only
// after a normal exit, so that is tested first.
bool run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// 5 MB of noise behind a JPEG signature stand in for a large cover.
bool addLargeCover(const QString &mp3) {
    QByteArray cover(5 * 1024 * 1024, '\0');
    // The fixed seed makes the cover the same bytes on every run.
    QRandomGenerator random(5);
    // fillRange counts 32-bit words, not bytes: 5,242,880 bytes are 1,310,720 words.
    random.fillRange(reinterpret_cast<quint32 *>(cover.data()), cover.size() / 4);
    cover.replace(0, 4, QByteArray("\xff\xd8\xff\xe0", 4));
    TagLib::MPEG::File file(QFile::encodeName(mp3).constData());
    // true creates the ID3v2 tag when the file has none. The tag belongs to `file`, so it must not
    // be deleted here.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    tag->setTitle("Benchmark title");
    tag->setArtist("Benchmark artist");
    auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
    // The tag takes ownership of the frame, hence the plain new without a delete.
    tag->addFrame(picture);
    return file.save();
}

bool writeSongs(const QTemporaryDir &dir) {
    const QString wav = dir.filePath("song.wav");
    // No input file (-n): 30 s of stereo sine, 440 Hz in one channel and 660 Hz in the other.
    if (!run("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "30", "sine",
                     "440", "sine", "660", "gain", "-12"}))
        return false;
    // For the two ffmpeg encodes; the MP3 gets its title and artist in addLargeCover.
    const QStringList tags{"-metadata", "title=Benchmark title", "-metadata",
                           "artist=Benchmark artist"};
    for (const char *kind : Kinds)
        g_songs[kind] = dir.filePath(QStringLiteral("song.") + QLatin1String(kind));
    // The order matters: lame must have written the MP3 before the cover can be added to it. The
    // first failure skips the rest.
    return run("lame", {"--quiet", "-b", "128", wav, g_songs["mp3"]}) &&
           addLargeCover(g_songs["mp3"]) &&
           run("ffmpeg", QStringList{"-v", "error", "-nostdin", "-i", wav} + tags +
                             QStringList{g_songs["flac"]}) &&
           run("ffmpeg", QStringList{"-v", "error", "-nostdin", "-i", wav, "-c:a", "aac"} + tags +
                             QStringList{g_songs["m4a"]});
}

void BM_OpenRead4KiBReference(benchmark::State &state, std::string kind) {
    // The path is looked up and encoded outside the loop, so only the system calls are timed.
    const QByteArray path = QFile::encodeName(g_songs[kind]);
    char bytes[4096];
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, bytes, sizeof bytes));
        ::close(fd);
    }
}

void BM_RichTagRead(benchmark::State &state, std::string kind) {
    // One reader serves all iterations, so its construction is not part of the measured time.
    TagLibSongInfoReader reader;
    const QString path = g_songs[kind];
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(path));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // `dir` lives until main returns, so the songs outlast the benchmarks and are then removed
    // with it.
    if (!dir.isValid() || !writeSongs(dir)) {
        std::fprintf(stderr, "bench_songinfo: cannot write the songs (sox, lame, ffmpeg)\n");
        return 1;
    }
    for (const auto &[kind, path] : g_songs) {
        QFile warm(path); // read once, so the benchmarks run on a cached file
        if (warm.open(QIODevice::ReadOnly))
            warm.readAll();
        // The names built here are the keys the summary below looks up, so both must change
        // together.
        benchmark::RegisterBenchmark(("BM_OpenRead4KiBReference/" + kind).c_str(),
                                     BM_OpenRead4KiBReference, kind)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_RichTagRead/" + kind).c_str(), BM_RichTagRead, kind)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *kind : Kinds) {
        const std::string k = kind;
        const auto read = reporter.micros.find("BM_RichTagRead/" + k);
        const auto floor = reporter.micros.find("BM_OpenRead4KiBReference/" + k);
        // A benchmark left out by a command-line filter has no result, and its kind is skipped.
        // With a read of 300 us and a reference of 10 us the row ends in 30.0x.
        if (read != reporter.micros.end() && floor != reporter.micros.end())
            std::printf("Rich-tag read, %s: %.1f us (goal under 2000 us) = %.1fx open+read 4 KiB\n",
                        kind, read->second, read->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
