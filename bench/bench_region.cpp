// The window outline from a skin picture: the one-pass build against the
// naive build that unites one rectangle per opaque run, on the built-in
// skin, on checkerboards (one run per opaque pixel, the worst case) and on a
// large round outline. Prints the naive/fast ratios measured in this run.
#include "regionfrompicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

QImage builtIn() {
    return QImage(QStringLiteral(":/skin/builtin-skin.png"));
}

QImage checkerboard(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    return image;
}

QImage roundOutline(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(0xFFFF00FF);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 210, 220));
    painter.drawEllipse(QRect(1, 1, size - 2, size - 2));
    return image;
}

// One union per run, in row order: what a window system without band-wise
// construction does.
QRegion byUnion(const QImage &picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, 0);
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool opaque = x < image.width() && row[x] != key;
            if (opaque && start < 0)
                start = x;
            else if (!opaque && start >= 0) {
                region = region.united(QRect(start, y, x - start, 1));
                start = -1;
            }
        }
    }
    return region;
}

template <QRegion (*Build)(const QImage &)> void run(benchmark::State &state, const QImage &image) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Build(image));
    state.counters["rects"] = Build(image).rectCount();
}

void BM_Fast_BuiltIn(benchmark::State &s) {
    run<RegionFromPicture>(s, builtIn());
}
void BM_Naive_BuiltIn(benchmark::State &s) {
    run<byUnion>(s, builtIn());
}
void BM_Fast_Checker256(benchmark::State &s) {
    run<RegionFromPicture>(s, checkerboard(256));
}
void BM_Naive_Checker256(benchmark::State &s) {
    run<byUnion>(s, checkerboard(256));
}
void BM_Fast_Checker1024(benchmark::State &s) {
    run<RegionFromPicture>(s, checkerboard(1024));
}
void BM_Fast_Round4096(benchmark::State &s) {
    run<RegionFromPicture>(s, roundOutline(4096));
}

BENCHMARK(BM_Fast_BuiltIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Naive_BuiltIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fast_Checker256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Naive_Checker256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fast_Checker1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast_Round4096)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            seconds[r.benchmark_name()] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv); // for QPainter on images and the resource
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto ratio = [&](const char *naive, const char *fast) {
        const auto n = recorder.seconds.find(naive), f = recorder.seconds.find(fast);
        if (n != recorder.seconds.end() && f != recorder.seconds.end() && f->second > 0)
            std::printf("%s / %s = %.1fx\n", naive, fast, n->second / f->second);
    };
    ratio("BM_Naive_BuiltIn", "BM_Fast_BuiltIn");
    ratio("BM_Naive_Checker256/iterations:3", "BM_Fast_Checker256");
    const auto round = recorder.seconds.find("BM_Fast_Round4096");
    if (round != recorder.seconds.end())
        std::printf("4096 x 4096 round outline: %.1f ms (goal: under 100 ms)\n",
                    round->second * 1000);
    benchmark::Shutdown();
    return 0;
}
