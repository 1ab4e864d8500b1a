// How long the window's event loop is held while internet radio plays or
// fails: the longest gap between 1 ms heartbeats of the loop, from giving
// the open (then play) until a station of the loopback radio has played
// for 5 s, or until its failure is told, and how long the telling took.
// The reference, in the same run, is the same open of a local file.
//
//   bench_streamwait [benchmark flags]
#include "gstmediaplayer.h"
#include "heartbeat.h"
#include "icyserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

struct Outcome {
    double gapMs = 0;
    double toldS = 0; // until the failure was told, or the 5 s of play ended
    bool failed = false;
};

// Opens and plays `address`; ends once it failed or played `playMs`.
Outcome run(const QString &address, int playMs, int timeoutMs) {
    GstMediaPlayer player;
    qint64 playingSince = -1;
    Outcome outcome;
    QObject::connect(&player, &MediaPlayer::openFailed, [&] { outcome.failed = true; });
    player.setFileName(address, [&player](bool ok) {
        if (ok)
            player.play();
    });
    const Heartbeat beats = Heartbeat::run(
        [&](qint64 elapsedMs) {
            if (player.playState() == PlayState::Playing && playingSince < 0)
                playingSince = elapsedMs;
            return outcome.failed || (playingSince >= 0 && elapsedMs - playingSince > playMs);
        },
        timeoutMs);
    outcome.gapMs = beats.longestMs;
    outcome.toldS = double(beats.elapsedMs) / 1000.0;
    return outcome;
}

void measure(benchmark::State &state, const QString &path, bool local = false) {
    IcyServer server;
    if (!server.running()) {
        state.SkipWithError("no loopback radio");
        return;
    }
    const QString address = local ? QStringLiteral(KOVRA_TEST_DATA_DIR "/media/tone-3s-cbr.mp3")
                            : path.startsWith(QLatin1String("http")) ? path
                                                                     : server.url(path);
    std::vector<double> gaps, told;
    for (auto _ : state) {
        const Outcome outcome = run(address, local ? 2000 : 5000, 30000);
        gaps.push_back(outcome.gapMs);
        told.push_back(outcome.toldS);
    }
    std::sort(gaps.begin(), gaps.end());
    state.counters["gap_ms"] = gaps.back();
    state.counters["seconds"] = *std::max_element(told.begin(), told.end());
}

} // namespace

BENCHMARK_CAPTURE(measure, file_reference, QString(), true)->Iterations(2)->UseRealTime();
BENCHMARK_CAPTURE(measure, mp3_station, QStringLiteral("/mp3"))->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, pls_station, QStringLiteral("/station.pls"))
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(measure, not_found, QStringLiteral("/missing"))->Iterations(2)->UseRealTime();
BENCHMARK_CAPTURE(measure, redirect_loop, QStringLiteral("/loop"))->Iterations(2)->UseRealTime();
BENCHMARK_CAPTURE(measure, refused, QStringLiteral("http://127.0.0.1:1/x"))
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(measure, stall, QStringLiteral("/stall"))->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, trickle, QStringLiteral("/trickle"))->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, closes, QStringLiteral("/close"))->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, stalls_mid_stream, QStringLiteral("/stallmid"))
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(measure, endless_playlist, QStringLiteral("/endless.pls"))
    ->Iterations(1)
    ->UseRealTime();

KOVRA_QT_BENCHMARK_MAIN()
