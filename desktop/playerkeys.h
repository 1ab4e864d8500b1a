#pragma once

#include <QObject>

class MediaPlayer;
class QKeyEvent;
class QWidget;

// The player window's keys, each a click on the label of that command:
// space plays or pauses (by the play state), S stops, O opens, L toggles the
// loop; the left and right arrows move the volume scroll bar one step.
// Installed as an event filter on the window, so keys reach it from every
// child that does not take them itself.
class PlayerKeys : public QObject {
    Q_OBJECT
public:
    PlayerKeys(QWidget *window, MediaPlayer &player);

    // The name of the label that a key clicks, or empty; space depends on
    // whether the player is playing. Arrows are not labels (see press).
    static QString labelForKey(int key, Qt::KeyboardModifiers modifiers, bool playing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(const QKeyEvent *event);

    QWidget *m_window;
    MediaPlayer &m_player;
};
