#pragma once

#include <QObject>

class MediaControl;
class MprisService;
class QTimer;
class QWidget;

// What the desktop adds to the player: files dropped on its window,
// descriptions for screen readers, and (integrate) the MPRIS player.
// Every command goes to the player through its MediaControl.
class PlayerDesktop : public QObject {
    Q_OBJECT
public:
    // The parts of the player's window the desktop works on itself.
    struct Window {
        QWidget *window = nullptr;    // drops are taken here
        QWidget *status = nullptr;    // the status text, described for screen readers
        QWidget *counter = nullptr;   // the seconds counter, likewise
        QTimer *statusTick = nullptr; // MPRIS takes its snapshots on this rhythm too
    };

    PlayerDesktop(MediaControl &control, const Window &window, QObject *parent = nullptr);

    // For the program only: names its desktop entry (the shells' link from
    // window to menu entry and icon) and offers the player on the session
    // bus when there is one, quietly otherwise. Whether it is on the bus.
    bool integrate();
    MprisService *mpris() const { return m_mpris; }

private:
    MediaControl &m_control;
    Window m_window;
    MprisService *m_mpris = nullptr;
};
