#include "besideplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kovra {

namespace {
// A dynamic property: the window was placed beside the player once.
constexpr char kPlaced[] = "kovraPlacedBesidePlayer";
} // namespace

QPoint BesidePlacement::place(const QRect &player, QSize window, const QRect &screen, int down) {
    const int roomRight = screen.x() + screen.width() - (player.x() + player.width());
    const int roomLeft = player.x() - screen.x();
    int x;
    if (roomRight >= window.width())
        x = player.x() + player.width();
    else if (roomLeft >= window.width())
        x = player.x() - window.width();
    else // no room on either side: the roomier one, overlapping the player
        x = roomRight >= roomLeft ? screen.x() + screen.width() - window.width() : screen.x();
    int y = player.y() + down;
    // Within the screen where it fits; its top-left corner stays on it.
    y = std::max(std::min(y, screen.y() + screen.height() - window.height()), screen.y());
    x = std::max(std::min(x, screen.x() + screen.width() - window.width()), screen.x());
    return {x, y};
}

void BesidePlacement::placeOnce(QWidget *window, const QWidget *player, int down) {
    if (window->property(kPlaced).toBool())
        return;
    window->setProperty(kPlaced, true);
    const QRect frame = player->frameGeometry();
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = player->screen();
    if (!screen)
        return;
    window->move(place(frame, window->frameGeometry().size(), screen->availableGeometry(), down));
}

} // namespace kovra
