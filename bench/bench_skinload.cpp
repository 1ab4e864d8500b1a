// A whole skin load through the player window's "Skin" label (read the skin
// file, restyle the three windows, load the picture, resize, cut the
// outline), for a picture of the built-in size and for a 2048 x 2048 one.
// The reference is decoding the same picture alone, measured in the same
// run: the ratio shows what the load adds to it.
#include "fakebindings.h"
#include "fonts.h"
#include "pictureloader.h"
#include "playerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kovra;

namespace {

QTemporaryDir *g_dir = nullptr;

// A skin face: key colour around a rounded body with a few panels, so the
// outline has a run or two on each row, as real skins do.
QString makePicture(int width, int height) {
    const QString name = QStringLiteral("bench-%1x%2.bmp").arg(width).arg(height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(43, 34, 34));
    p.drawRoundedRect(QRect(4, 4, width - 8, height - 8), width / 12, height / 12);
    p.setBrush(QColor(30, 24, 24));
    p.drawRect(QRect(width / 3, height / 3, width / 2, height / 3));
    p.end();
    image.save(g_dir->filePath("data/kovra/skins/" + name), "BMP");
    return name;
}

QString makeSkin(const QString &pictureName) {
    const QString path = g_dir->filePath(pictureName + ".kvs");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("&H060A8FF&\r\n&H022222B&\r\n" + pictureName.toUtf8() + "\r\n");
    return path;
}

void SkinLoad(benchmark::State &state) {
    const QString skin = makeSkin(makePicture(int(state.range(0)), int(state.range(1))));
    FakeBindings fake;
    PlayerWindow form(fake);
    for (auto _ : state) {
        fake.dialog("skinDialog").answers.push_back(FakeCommonDialog::Answer::file(skin));
        form.loadSkin();
    }
    if (form.width() != state.range(0))
        state.SkipWithError("the skin did not load");
}

void PictureDecodeReference(benchmark::State &state) {
    const QString path = g_dir->filePath("data/kovra/skins/" +
                                         makePicture(int(state.range(0)), int(state.range(1))));
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureLoader::loadFile(path));
}

BENCHMARK(PictureDecodeReference)
    ->Args({238, 206})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SkinLoad)->Args({238, 206})->Args({2048, 2048})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    QTemporaryDir dir;
    g_dir = &dir;
    QDir().mkpath(dir.filePath("data/kovra/skins"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
