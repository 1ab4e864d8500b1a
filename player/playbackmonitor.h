#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kovra {

// What the player window's two monitor ticks compute, apart from reading the
// media player and writing the controls.
namespace PlaybackMonitor {

// Whole seconds of a media time, cut toward zero. Held wide, so recordings
// of nine hours and more keep counting; no value for a time that is not a
// finite number or too large to hold.
std::optional<qint64> wholeSeconds(double seconds);

// The knob's left edge for a track of width w: (w / d) * p + 104 - 9 + 4, in
// single precision in that order. No value when d is 0 (the division fails).
// Not limited to the track.
std::optional<float> knobLeft(float trackWidth, qint64 p, qint64 d);

// "12\215": whole seconds of the position, a backslash, of the duration.
QString counterText(qint64 p, qint64 d);

// Status text and window caption for a play state.
struct Status {
    QString text;
    QString caption;
};
// For states 6, 0, 1 and 2; no value for any other state, which leaves both
// as they are. The caption while playing names the song for a current file
// ending in ".mp3" (exactly that case), else "Kovra".
std::optional<Status> status(qint32 playState, const QString &currentFile, const QString &artist,
                             const QString &title, const QString &year);

} // namespace PlaybackMonitor

} // namespace kovra
