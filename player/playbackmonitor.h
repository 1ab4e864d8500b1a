#pragma once

#include "songinfo.h"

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

// The position tick's result: the knob's left edge as computed, where it is
// shown (within what a widget position can hold) and the counter text.
struct KnobPlace {
    float left;
    int shownLeft;
    QString counter;
};
// No value while the position or the length is unknown or cannot be
// counted, or the length is 0: the knob and the counter stay as they are.
std::optional<KnobPlace> knobPlace(std::optional<double> position, std::optional<double> duration,
                                   float trackWidth);
// A stream has no length: the counter shows the whole seconds heard, and
// the knob stays at the start of its track. No value while the position is
// unknown or cannot be counted.
std::optional<KnobPlace> streamKnobPlace(std::optional<double> position);

// Status text and window caption for a play state.
struct Status {
    QString text;
    QString caption;
};
// The hidden tag fields the caption reads, and whether the tag tick found an
// ID3v1 tag in the current file.
struct HiddenTag {
    QString artist;
    QString title;
    QString year;
    bool present = false;
};
// For states 6, 0, 1 and 2; no value for any other state, which leaves both
// as they are. While playing, a file with an ID3v1 tag, or one whose rich
// tag names no artist, title or year, gets the caption from the hidden
// fields for a current file ending in ".mp3" (exactly that case), else
// "Kovra"; any other file is named from its rich tag, in the same format.
std::optional<Status> status(qint32 playState, const QString &currentFile, const HiddenTag &id3v1,
                             const SongInfo &rich);

// The same for an internet stream: "Buffering..." while it is reached or
// buffers (state 3), and while it plays the caption "Kovra - " + artist +
// " - " + title from the title it sends ("Artist - Title"; a title without
// an artist stands alone), or "Kovra - " + the station's name until a title
// came.
std::optional<Status> streamStatus(qint32 playState, const QString &streamTitle,
                                   const QString &station);

} // namespace PlaybackMonitor

} // namespace kovra
