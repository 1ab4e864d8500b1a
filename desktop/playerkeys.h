#pragma once

#include <QObject>

class MediaControl;
class QKeyEvent;
class QWidget;

// The player window's keys, each one of the player's commands: space plays
// or pauses (by the play state), S stops, O opens, L toggles the loop; the
// left and right arrows move the volume one step; with Shift they seek five
// seconds back or forward, Home goes to the start; N and P step to the next
// or previous entry of a playlist. Installed as an event
// filter on the window, so keys reach it from every child that does not
// take them itself.
class PlayerKeys : public QObject {
    Q_OBJECT
public:
    enum class Command {
        None,
        Play,
        Pause,
        Stop,
        Open,
        ToggleLoop,
        VolumeDown,
        VolumeUp,
        SeekBack,
        SeekForward,
        SeekStart,
        Next,
        Previous,
    };
    // How far Shift and an arrow seek.
    static constexpr double SeekStep = 5.0;

    PlayerKeys(QWidget *window, MediaControl &control, QObject *parent = nullptr);

    // The command of a key, or None; space depends on whether the player is
    // playing.
    static Command commandForKey(int key, Qt::KeyboardModifiers modifiers, bool playing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(const QKeyEvent *event);
    void seekBy(double seconds);

    QWidget *m_window;
    MediaControl &m_control;
};
