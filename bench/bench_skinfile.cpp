// The skin reader's cost: cutting a skin file's bytes into slices and
// reading the two colours, for a well-formed file, for one with a long
// picture line, and a whole read of a cached file from disk. References
// measured in the same run: decoding the same bytes from UTF-8 (the least a
// reader of this text must do), and QFile open + readAll + close.
#include "skinfileio.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QByteArray WellFormed = "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp\r\n";
const QByteArray LongName = "&H00000FF&\r\n&H0FFFFFF&\r\n" + QByteArray(4000, 'n') + "\r\n";
QString g_file;

void BM_DecodeReference(benchmark::State &state, const QByteArray &bytes) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_SliceAndColours(benchmark::State &state, const QByteArray &bytes) {
    for (auto _ : state) {
        const std::optional<SkinSlices> slices = SliceSkinBytes(bytes);
        benchmark::DoNotOptimize(ColorFromText(slices->foreground));
        benchmark::DoNotOptimize(ColorFromText(slices->background));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadFileReference(benchmark::State &state) {
    for (auto _ : state) {
        QFile f(g_file);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

void BM_SliceSkinText(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SliceSkinText(g_file));
}

BENCHMARK_CAPTURE(BM_DecodeReference, well_formed, WellFormed);
BENCHMARK_CAPTURE(BM_SliceAndColours, well_formed, WellFormed);
BENCHMARK_CAPTURE(BM_DecodeReference, long_name, LongName);
BENCHMARK_CAPTURE(BM_SliceAndColours, long_name, LongName);
BENCHMARK(BM_ReadFileReference);
BENCHMARK(BM_SliceSkinText);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir dir;
    g_file = dir.filePath("wood.kvs");
    WriteSkinFile(g_file, "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
