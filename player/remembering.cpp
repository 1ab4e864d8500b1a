/*
 * Carries the player window's state into the settings through signals, and back into the window
 * once at start. Skin, volume, loop and sound go to the settings as soon as they change, while
 * moves wait for a timer. The place functions translate between desktop coordinates and an offset
 * from a named screen, so a kept place follows its screen when the desktop is rearranged. The
 * window and the settings are held by reference and must outlive this object, whose destructor
 * still uses both.
 */
#include "remembering.h"

#include "playerwindow.h"
#include "rememberedsettings.h"
#include "soundsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace kovra {

namespace {
constexpr int kPlaceSettleMs = 500;
}

Remembering::Remembering(PlayerWindow &form, RememberedSettings &settings, QObject *parent)
    : QObject(parent), m_form(form), m_settings(settings) {
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(kPlaceSettleMs);
    connect(&m_placeTimer, &QTimer::timeout, this, &Remembering::keepPlace);
    connect(&form, &PlayerWindow::skinLoaded, this,
            [this](const QString &file) { m_settings.setSkinFile(file); });
    connect(&form, &PlayerWindow::builtInSkinRestored, this,
            [this] { m_settings.forgetSkinFile(); });
    connect(&form, &PlayerWindow::volumeChanged, this,
            [this](int value) { m_settings.setVolume(value); });
    connect(&form, &PlayerWindow::loopChanged, this,
            [this](bool loop) { m_settings.setLoop(loop); });
    connect(&form.sound(), &SoundSettings::changed, this,
            [this](const SoundChoice &sound) { m_settings.setSound(sound); });
    // Each move restarts the timer, so a drag leads to one write, 500 ms after its last move. The
    // place is noted even while remembering is off, but no timer runs then.
    connect(&form, &PlayerWindow::moved, this, [this](QPoint place) {
        m_place = place;
        if (m_settings.remembering())
            m_placeTimer.start();
    });
    form.setRemembering(this);
}

Remembering::~Remembering() {
    // The last move of a drag just before the end.
    if (m_placeTimer.isActive())
        keepPlace();
    m_form.setRemembering(nullptr);
}

bool Remembering::on() const {
    return m_settings.remembering();
}

// While remembering is off, the setters only hold their values, and setRemembering then writes
// them all in one go. They have to come first, or the file would lack the state of the moment.
// Turning off leaves a running timer alone: when it fires, the place is held and not written.
void Remembering::setOn(bool on) {
    if (on) {
        // What holds now; the skin only if one loaded in this run.
        m_settings.setVolume(m_form.volume());
        m_settings.setLoop(m_form.looping());
        m_settings.setSound(m_form.sound().choice());
        m_settings.setWindowPlace(placeOf(QRect(m_form.pos(), m_form.size()), desktopScreens()));
    }
    // The user asked: a failure is told, once, and the item stays unticked.
    QString error;
    if (!m_settings.setRemembering(on, &error))
        m_form.bindings().messageBox().show(
            QStringLiteral("Kovra cannot keep its settings in %1: %2")
                .arg(QDir::toNativeSeparators(QFileInfo(m_settings.path()).absolutePath()), error));
}

// The destructor calls this ahead of the timeout, hence the stop.
void Remembering::keepPlace() {
    m_placeTimer.stop();
    if (m_place)
        m_settings.setWindowPlace(placeOf(QRect(*m_place, m_form.size()), desktopScreens()));
}

QList<Remembering::Screen> Remembering::desktopScreens() {
    QList<Screen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << Screen{screen->name(), screen->geometry()};
    return screens;
}

bool Remembering::halfOnScreens(const QRect &window, const QList<Screen> &screens) {
    if (window.isEmpty())
        return false;
    // A region counts overlapping screens, such as mirrored ones, only once; adding up areas
    // screen by screen could pass a window that is mostly hidden.
    QRegion desktop;
    for (const Screen &screen : screens)
        desktop += screen.geometry;
    qint64 on = 0;
    for (const QRect &part : desktop.intersected(window))
        on += qint64(part.width()) * part.height();
    // Doubling avoids a rounded half: a 400 x 300 window has 120000 pixels and passes with 60000
    // of them on the screens.
    return 2 * on >= qint64(window.width()) * window.height();
}

RememberedSettings::WindowPlace Remembering::placeOf(const QRect &window,
                                                     const QList<Screen> &screens) {
    const QPoint middle = window.center();
    const Screen *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const Screen &screen : screens) {
        const QRect g = screen.geometry;
        // Zero when the middle lies within the screen's span, else the distance to its edge pixel.
        // QRect's right() is the last column inside: for a screen 1920 wide at 0, a middle at x =
        // 2000 is 2000 - 1919 = 81 away.
        const qint64 dx = middle.x() < g.left()    ? g.left() - middle.x()
                          : middle.x() > g.right() ? middle.x() - g.right()
                                                   : 0;
        const qint64 dy = middle.y() < g.top()      ? g.top() - middle.y()
                          : middle.y() > g.bottom() ? middle.y() - g.bottom()
                                                    : 0;
        // Squared distances order the screens as well as true ones would. On a tie the screen
        // listed first stays.
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    // A screen without a name cannot be found again: from the origin.
    if (!nearest || nearest->name.isEmpty())
        return {QString(), window.topLeft()};
    // A window at (2020, 50) on a screen that starts at (1920, 0) is kept as (100, 50).
    return {nearest->name, window.topLeft() - nearest->geometry.topLeft()};
}

std::optional<QPoint> Remembering::placeAtStart(const RememberedSettings::WindowPlace &kept,
                                                QSize size, const QList<Screen> &screens) {
    QPoint origin;
    if (!kept.screen.isEmpty()) {
        const auto on = std::find_if(screens.begin(), screens.end(),
                                     [&kept](const Screen &s) { return s.name == kept.screen; });
        if (on == screens.end())
            return std::nullopt;
        origin = on->geometry.topLeft();
    }
    // With no screen named, the origin is still (0, 0) and the kept position counts as desktop
    // coordinates.
    const QPoint place = origin + kept.position;
    if (!halfOnScreens(QRect(place, size), screens))
        return std::nullopt;
    return place;
}

void Remembering::applyAtStart() {
    if (!m_settings.remembering())
        return;
    if (const std::optional<QString> skin = m_settings.skinFile())
        m_form.loadSkinFile(*skin);
    // stepVolume takes a difference, so a kept value 5 below the present one gives -5.
    if (const std::optional<int> volume = m_settings.volume())
        m_form.stepVolume(*volume - m_form.volume());
    // The loop mode can only be flipped here, so a kept value that already holds must be left
    // alone.
    if (const std::optional<bool> loop = m_settings.loop(); loop && *loop != m_form.looping())
        m_form.toggleLoop();
    if (const std::optional<SoundChoice> sound = m_settings.sound())
        m_form.sound().setChoice(*sound);
    const std::optional<RememberedSettings::WindowPlace> kept = m_settings.windowPlace();
    if (!kept || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The size is read after the skin load, so the half-on-screen test measures the window as it
    // then stands.
    if (const std::optional<QPoint> place = placeAtStart(*kept, m_form.size(), desktopScreens()))
        m_form.move(*place);
}

} // namespace kovra
