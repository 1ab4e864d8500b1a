#pragma once

#include <QMetaType>
#include <QtGlobal>

// What the player is doing. The numbers are the media control's own: the
// status tick shows them as they are, and everything else names the state.
enum class PlayState : qint32 {
    Stopped = 0,
    Paused = 1,
    Playing = 2,
    Opening = 3, // a file is still being opened or buffered
    NoFile = 6,
};
Q_DECLARE_METATYPE(PlayState)

namespace PlayCount {
// The play count that repeats for the whole run.
constexpr qint32 Forever = 9999999;
} // namespace PlayCount
