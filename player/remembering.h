#pragma once

#include "rememberedsettings.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <optional>

namespace kovra {

class PlayerWindow;

// Keeps the player window's skin, volume, loop mode, sound choice
// (ReplayGain, equalizer, shuffle, repeat) and place in the
// remembered settings as they change, and puts them back at start. The
// settings only write while remembering is on; the window's menu turns it
// on and off.
class Remembering : public QObject {
    Q_OBJECT
public:
    Remembering(PlayerWindow &form, RememberedSettings &settings, QObject *parent = nullptr);
    ~Remembering() override;

    bool on() const;
    // On keeps the state of the moment; off forgets everything kept.
    void setOn(bool on);

    // After the window's own start-up: the remembered skin through the
    // skin load (a skin that cannot load leaves the built-in one), the
    // volume as steps of the bar, the loop mode through the loop label, and
    // the place where at least half of the window lies on this desktop's
    // screens (X11 alone lets a program place its window); elsewhere the
    // window system places it. Nothing when remembering is off.
    void applyAtStart();

    // A screen as the window system tells it: its name and its geometry in
    // device-independent pixels.
    struct Screen {
        QString name;
        QRect geometry;
    };
    static QList<Screen> desktopScreens();
    // The place a window of that size takes at start: the kept position
    // from the top-left of the screen of that name (from the desktop's
    // origin when none is named), provided that screen is there and at least
    // half of the window then lies on the screens.
    static std::optional<QPoint> placeAtStart(const RememberedSettings::WindowPlace &kept,
                                              QSize size, const QList<Screen> &screens);
    // The window's place as kept: from the top-left of the screen holding
    // its middle (else the nearest one).
    static RememberedSettings::WindowPlace placeOf(const QRect &window,
                                                   const QList<Screen> &screens);
    // Whether at least half of the window's area lies on the screens.
    static bool halfOnScreens(const QRect &window, const QList<Screen> &screens);

private:
    void keepPlace();

    PlayerWindow &m_form;
    RememberedSettings &m_settings;
    QTimer m_placeTimer; // a drag moves the window many times; keep where it ends
    std::optional<QPoint> m_place;
};

} // namespace kovra
