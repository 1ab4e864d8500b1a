#include "playerkeys.h"

#include "clicklabel.h"
#include "mediaplayer.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>

PlayerKeys::PlayerKeys(QWidget *window, MediaPlayer &player)
    : QObject(window), m_window(window), m_player(player) {
    window->installEventFilter(this);
}

QString PlayerKeys::labelForKey(int key, Qt::KeyboardModifiers modifiers, bool playing) {
    // Shortcuts of the desktop and of other programs keep their modifiers.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    switch (key) {
    case Qt::Key_Space:
        return playing ? QStringLiteral("Label2") : QStringLiteral("Label4");
    case Qt::Key_S:
        return QStringLiteral("Label5");
    case Qt::Key_O:
        return QStringLiteral("Label1");
    case Qt::Key_L:
        return QStringLiteral("Label8");
    default:
        return QString();
    }
}

bool PlayerKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::KeyPress)
        return press(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool PlayerKeys::press(const QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        auto *volume = m_window->findChild<QScrollBar *>(QStringLiteral("HScroll1"));
        if (!volume || (modifiers & ~Qt::ShiftModifier))
            return false;
        // One step of the scroll bar, as its own arrow button gives; the
        // scroll bar then sends the new volume through its change event.
        volume->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                           : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    const bool playing =
        event->key() == Qt::Key_Space && m_player.playState() == MediaPlayer::Playing;
    const QString name = labelForKey(event->key(), modifiers, playing);
    if (name.isEmpty() || event->isAutoRepeat())
        return false;
    auto *label = m_window->findChild<ClickLabel *>(name);
    if (!label)
        return false;
    label->click();
    return true;
}
