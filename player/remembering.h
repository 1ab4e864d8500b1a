#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

namespace kovra {

class Form1;
class RememberedSettings;

// Keeps the player window's skin, volume, loop mode, sound choice
// (ReplayGain, equalizer, shuffle, repeat) and place in the
// remembered settings as they change, and puts them back at start. The
// settings only write while remembering is on; the window's menu turns it
// on and off.
class Remembering : public QObject {
    Q_OBJECT
public:
    Remembering(Form1 &form, RememberedSettings &settings, QObject *parent = nullptr);
    ~Remembering() override;

    bool on() const;
    // On keeps the state of the moment; off forgets everything kept.
    void setOn(bool on);

    // After the window's own start-up: the remembered skin through the
    // skin load (a skin that cannot load leaves the built-in one), the
    // volume as steps of the bar, the loop mode through the loop label, and
    // the place when it lies on a screen of this desktop (X11 alone lets a
    // program place its window). Nothing when remembering is off.
    void applyAtStart();

    // Whether the window, put at that place, would have its middle on one
    // of the desktop's screens.
    static bool onAScreen(QPoint place, QSize size);

private:
    void keepPlace();

    Form1 &m_form;
    RememberedSettings &m_settings;
    QTimer m_placeTimer; // a drag moves the window many times; keep where it ends
    std::optional<QPoint> m_place;
};

} // namespace kovra
