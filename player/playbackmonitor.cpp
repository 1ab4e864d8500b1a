#include "playbackmonitor.h"

#include "playstate.h"
#include "streamaddress.h"

#include <algorithm>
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

namespace {
// Where the track starts, in pixels of the picture: a fixed number, not
// read from Line1 (in the built-in layout it equals Line1's X1).
constexpr float kTrackStart = 104.0f;
// Taken back, then put forward: together they set the knob's left edge
// 5 px before the track start at position 0 (99), so that its 8 px face
// sits across the start of the track.
constexpr float kKnobBack = 9.0f;
constexpr float kKnobForward = 4.0f;
} // namespace

std::optional<float> PlaybackMonitor::knobLeft(float trackWidth, qint64 p, qint64 d) {
    if (d == 0)
        return std::nullopt;
    // Each step is rounded to single precision before the next, in this
    // order: w / d * p + 104 - 9 + 4 is not always the same float as
    // w * p / d + 99,
    // and the knob's left edge is kept unrounded (knobLeft()), so another
    // order or a wider type would move it by a fraction of a pixel, and
    // near a half pixel put the knob one pixel off.
    float left = trackWidth / static_cast<float>(d);
    left = left * static_cast<float>(p);
    left = left + kTrackStart;
    left = left - kKnobBack;
    left = left + kKnobForward;
    return left;
}

std::optional<PlaybackMonitor::KnobPlace> PlaybackMonitor::knobPlace(std::optional<double> position,
                                                                     std::optional<double> duration,
                                                                     float trackWidth) {
    if (!position || !duration)
        return std::nullopt;
    const std::optional<qint64> p = wholeSeconds(*position);
    const std::optional<qint64> d = wholeSeconds(*duration);
    if (!p || !d)
        return std::nullopt;
    const std::optional<float> left = knobLeft(trackWidth, *p, *d);
    if (!left)
        return std::nullopt;
    // Far off the track the knob is out of sight anyway.
    const float shown = std::isfinite(*left) ? std::clamp(*left, -1.0e6f, 1.0e6f) : 1.0e6f;
    return KnobPlace{*left, qRound(shown), counterText(*p, *d)};
}

std::optional<PlaybackMonitor::KnobPlace>
PlaybackMonitor::streamKnobPlace(std::optional<double> position) {
    const std::optional<qint64> p = position ? wholeSeconds(*position) : std::nullopt;
    if (!p)
        return std::nullopt;
    const float start = *knobLeft(1.0f, 0, 1);
    return KnobPlace{start, qRound(start), QString::number(*p)};
}

QString PlaybackMonitor::counterText(qint64 p, qint64 d) {
    return QString::number(p) + QLatin1Char('\\') + QString::number(d);
}

namespace {
QString songCaption(const QString &artist, const QString &title, const QString &year) {
    return QStringLiteral("Kovra - ") + artist + QStringLiteral(" - ") + title +
           QStringLiteral(" - ") + year;
}
} // namespace

std::optional<PlaybackMonitor::Status> PlaybackMonitor::status(qint32 playState,
                                                               const QString &currentFile,
                                                               const HiddenTag &id3v1,
                                                               const SongInfo &rich) {
    const QString kovra = QStringLiteral("Kovra");
    const QString richYear = rich.year > 0 ? QString::number(rich.year) : QString();
    switch (playState) {
    case qint32(PlayState::NoFile):
        return Status{QStringLiteral("Status"), kovra};
    case qint32(PlayState::Stopped):
        return Status{QStringLiteral("Stopped"), kovra};
    case qint32(PlayState::Paused):
        return Status{QStringLiteral("Paused"), kovra};
    case qint32(PlayState::Playing):
        if (!id3v1.present &&
            !(rich.artist.isEmpty() && rich.title.isEmpty() && richYear.isEmpty()))
            return Status{QStringLiteral("Playing..."),
                          songCaption(rich.artist, rich.title, richYear)};
        if (currentFile.right(4) == QLatin1String(".mp3"))
            return Status{QStringLiteral("Playing..."),
                          songCaption(id3v1.artist, id3v1.title, id3v1.year)};
        return Status{QStringLiteral("Playing..."), kovra};
    default:
        return std::nullopt;
    }
}

std::optional<PlaybackMonitor::Status> PlaybackMonitor::streamStatus(qint32 playState,
                                                                     const QString &streamTitle,
                                                                     const QString &station) {
    QString caption = QStringLiteral("Kovra");
    const StreamAddress::SongName song = StreamAddress::split(streamTitle);
    if (!song.artist.isEmpty())
        caption = QStringLiteral("Kovra - ") + song.artist + QStringLiteral(" - ") + song.title;
    else if (!song.title.isEmpty())
        caption = QStringLiteral("Kovra - ") + song.title;
    else if (!station.isEmpty())
        caption = QStringLiteral("Kovra - ") + station;
    switch (playState) {
    case qint32(PlayState::Opening):
        return Status{QStringLiteral("Buffering..."), caption};
    case qint32(PlayState::Playing):
        return Status{QStringLiteral("Playing..."), caption};
    default:
        return status(playState, QString(), {}, {});
    }
}

} // namespace kovra
