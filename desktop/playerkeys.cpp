/*
 * Turns key presses on the player's window into MediaControl commands. The event filter hands each
 * KeyPress to press(), which has commandForKey() choose a command from the key, the modifiers and
 * whether a song plays, and then runs it. A press that gives a command is consumed; one that gives
 * none goes on to the window.
 */
#include "playerkeys.h"

#include "mediacontrol.h"

#include <QKeyEvent>
#include <QWidget>

PlayerKeys::PlayerKeys(QWidget *window, MediaControl &control, QObject *parent)
    : QObject(parent), m_window(window), m_control(control) {
    // Qt passes a key to the window only when the focused child has not accepted it, so a child
    // that uses a key itself keeps it.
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
        // Shift turns the arrows from volume to seeking; the other keys here give the same command
        // with or without it.
        return modifiers & Qt::ShiftModifier ? Command::SeekBack : Command::VolumeDown;
    case Qt::Key_Right:
        return modifiers & Qt::ShiftModifier ? Command::SeekForward : Command::VolumeUp;
    case Qt::Key_Home:
        return Command::SeekStart;
    case Qt::Key_N:
        return Command::Next;
    case Qt::Key_P:
        return Command::Previous;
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
    // Only Space depends on the play state, so the control is asked for that key alone.
    const bool playing =
        event->key() == Qt::Key_Space && m_control.playState() == PlayState::Playing;
    const Command command = commandForKey(event->key(), modifiers, playing);
    // The arrows step the volume as the scroll bar's own arrow buttons do,
    // held down included; with Shift they seek, held down included too.
    const bool repeats = command == Command::VolumeDown || command == Command::VolumeUp ||
                         command == Command::SeekBack || command == Command::SeekForward;
    // Commands other than the arrows run once per press. Without this, holding Space would flip
    // between pause and play with each repeat.
    if (command == Command::None || (!repeats && event->isAutoRepeat()))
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
    case Command::SeekBack:
        seekBy(-SeekStep);
        break;
    case Command::SeekForward:
        seekBy(SeekStep);
        break;
    case Command::SeekStart:
        m_control.seekTo(0);
        break;
    case Command::Next:
        m_control.next();
        break;
    case Command::Previous:
        m_control.previous();
        break;
    // Already returned above; listed so that the switch covers this value too.
    case Command::None:
        break;
    }
    return true;
}

// Seeks relative to the current position, and does nothing while that is unknown. The sum may fall
// before the start or past the end: seekTo() is relied on to hold it within the song, so unlike
// MprisPlayer::Seek() this does not go on to the next entry.
void PlayerKeys::seekBy(double seconds) {
    if (const std::optional<double> position = m_control.position())
        m_control.seekTo(*position + seconds);
}
