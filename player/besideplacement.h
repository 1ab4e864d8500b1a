#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kovra {

// Where the tag window and the playlist editor first show: beside the player
// window, to its right, or to its left where the screen has no room there,
// `down` pixels below the player's top, kept within the player's screen.
class BesidePlacement {
public:
    // The top-left corner for a window of that size; `screen` is the
    // screen's area that windows may take (without its panels).
    static QPoint place(const QRect &player, QSize window, const QRect &screen, int down);

    // Moves `window` beside `player` on the player's screen, the first time
    // only: a window placed once stays where the user puts it.
    static void placeOnce(QWidget *window, const QWidget *player, int down);
};

} // namespace kovra
