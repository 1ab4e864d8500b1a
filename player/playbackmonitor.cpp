#include "playbackmonitor.h"

#include "mediaplayer.h"

#include <cmath>

namespace kovra {

std::optional<qint64> PlaybackMonitor::wholeSeconds(double seconds) {
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double whole = std::trunc(seconds);
    // 2^62 s is far beyond any media and still exact in a double.
    constexpr double limit = 4611686018427387904.0;
    if (whole >= limit || whole <= -limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

std::optional<float> PlaybackMonitor::knobLeft(float trackWidth, qint64 p, qint64 d) {
    if (d == 0)
        return std::nullopt;
    float left = trackWidth / static_cast<float>(d);
    left = left * static_cast<float>(p);
    left = left + 104.0f;
    left = left - 9.0f;
    left = left + 4.0f;
    return left;
}

QString PlaybackMonitor::counterText(qint64 p, qint64 d) {
    return QString::number(p) + QLatin1Char('\\') + QString::number(d);
}

std::optional<PlaybackMonitor::Status>
PlaybackMonitor::status(qint32 playState, const QString &currentFile, const QString &artist,
                        const QString &title, const QString &year) {
    const QString kovra = QStringLiteral("Kovra");
    switch (playState) {
    case MediaPlayer::NoFile:
        return Status{QStringLiteral("Status"), kovra};
    case MediaPlayer::Stopped:
        return Status{QStringLiteral("Stopped"), kovra};
    case MediaPlayer::Paused:
        return Status{QStringLiteral("Paused"), kovra};
    case MediaPlayer::Playing:
        if (currentFile.right(4) == QLatin1String(".mp3"))
            return Status{QStringLiteral("Playing..."), QStringLiteral("Kovra - ") + artist +
                                                            QStringLiteral(" - ") + title +
                                                            QStringLiteral(" - ") + year};
        return Status{QStringLiteral("Playing..."), kovra};
    default:
        return std::nullopt;
    }
}

} // namespace kovra
