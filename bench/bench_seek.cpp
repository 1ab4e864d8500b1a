// A seek's latency: from a press on the player window's knob track (its
// mouse handler, through the window and the real playback binding) until
// the binding reports the new position, beside the binding's own
// setPosition on the same file in the same run. Files playing, as a user
// seeks them.
//
//   bench_seek [benchmark flags]   on the files named by KOVRA_BENCH_FILES
//                                  (colon-separated); bench/seek.sh makes
//                                  10-minute ones and runs this
#include "form1.h"
#include "waitingplayer.h"
#include "realbindings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

// Line1 on the built-in face, and the row of the knob's track.
constexpr int kX1 = 104;
constexpr int kX2 = 216;
constexpr int kTrackY = 135;
// A position is "reported" once it is this close to the one asked for.
constexpr double kNear = 0.1;

// The next point of the track to press on, spread over the whole song.
int nextX(int &i) {
    i = (i + 37) % (kX2 - kX1 - 8);
    return kX1 + 4 + i;
}

bool waitForPosition(MediaPlayer &player, double target) {
    for (int polls = 0; polls < 100000; ++polls) {
        const std::optional<double> now = player.position();
        if (now && std::abs(*now - target) < kNear)
            return true;
    }
    return false;
}

void BM_BindingSeek(benchmark::State &state, const QString &file) {
    WaitingPlayer player;
    if (!player.setFileName(file) || !player.play() || !player.duration()) {
        state.SkipWithError("cannot play");
        return;
    }
    const double duration = *player.duration();
    int i = 0;
    for (auto _ : state) {
        const double target = double(nextX(i) - kX1) / (kX2 - kX1) * duration;
        if (!player.setPosition(target) || !waitForPosition(player, target)) {
            state.SkipWithError("the position did not follow");
            break;
        }
    }
}

void BM_TrackPressSeek(benchmark::State &state, const QString &file) {
    kovra::RealBindings bindings;
    kovra::Form1 form(bindings);
    form.openFile(file);
    // The window starts playing once the open's outcome is back.
    QElapsedTimer opening;
    opening.start();
    while (form.mp3p().playState() != PlayState::Playing && opening.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QWidget *face = form.findChild<QWidget *>(QStringLiteral("picMainSkin"));
    const std::optional<double> duration = form.mp3p().duration();
    if (!face || !duration || form.mp3p().playState() != PlayState::Playing) {
        state.SkipWithError("cannot play");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int x = nextX(i);
        const double target = double(x - kX1) / (kX2 - kX1) * *duration;
        const QPointF at(x, kTrackY);
        QMouseEvent press(QEvent::MouseButtonPress, at, face->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(face, &press);
        if (!waitForPosition(form.mp3p(), target)) {
            state.SkipWithError("the position did not follow");
            break;
        }
        state.PauseTiming();
        QMouseEvent release(QEvent::MouseButtonRelease, at, face->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(face, &release);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList files =
        QString::fromLocal8Bit(qgetenv("KOVRA_BENCH_FILES")).split(':', Qt::SkipEmptyParts);
    for (const QString &file : files) {
        const QByteArray name = file.section('/', -1).toUtf8();
        benchmark::RegisterBenchmark(("BindingSeek/" + name).constData(), BM_BindingSeek, file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TrackPressSeek/" + name).constData(), BM_TrackPressSeek,
                                     file)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (files.isEmpty())
        std::fprintf(stderr, "bench_seek: set KOVRA_BENCH_FILES, or run bench/seek.sh\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
