#include "playerkeys.h"

#include "mediacontrol.h"
#include "mediaplayer.h"

#include <QKeyEvent>
#include <QWidget>

PlayerKeys::PlayerKeys(QWidget *window, MediaControl &control, QObject *parent)
    : QObject(parent), m_window(window), m_control(control) {
    window->installEventFilter(this);
}

PlayerKeys::Command PlayerKeys::commandForKey(int key, Qt::KeyboardModifiers modifiers,
                                              bool playing) {
    // Shortcuts of the desktop and of other programs keep their modifiers.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Command::None;
    switch (key) {
    case Qt::Key_Space:
        return playing ? Command::Pause : Command::Play;
    case Qt::Key_S:
        return Command::Stop;
    case Qt::Key_O:
        return Command::Open;
    case Qt::Key_L:
        return Command::ToggleLoop;
    case Qt::Key_Left:
        return Command::VolumeDown;
    case Qt::Key_Right:
        return Command::VolumeUp;
    default:
        return Command::None;
    }
}

bool PlayerKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::KeyPress)
        return press(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool PlayerKeys::press(const QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool playing =
        event->key() == Qt::Key_Space && m_control.playState() == MediaPlayer::Playing;
    const Command command = commandForKey(event->key(), modifiers, playing);
    const bool arrow = command == Command::VolumeDown || command == Command::VolumeUp;
    // The arrows step the volume as the scroll bar's own arrow buttons do,
    // held down included, and with Shift alone among the modifiers.
    if (command == Command::None || (arrow && (modifiers & ~Qt::ShiftModifier)) ||
        (!arrow && event->isAutoRepeat()))
        return false;
    switch (command) {
    case Command::Play:
        m_control.play();
        break;
    case Command::Pause:
        m_control.pause();
        break;
    case Command::Stop:
        m_control.stop();
        break;
    case Command::Open:
        m_control.open();
        break;
    case Command::ToggleLoop:
        m_control.toggleLoop();
        break;
    case Command::VolumeDown:
        m_control.stepVolume(-1);
        break;
    case Command::VolumeUp:
        m_control.stepVolume(1);
        break;
    case Command::None:
        break;
    }
    return true;
}
