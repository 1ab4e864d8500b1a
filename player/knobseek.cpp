/*
 * Turns mouse and key events into seeks by watching the face and the knob as an event filter. A
 * press on the knob only starts a hold; moves then shift the knob, and the release seeks once. A
 * press beside it on the track seeks at once. Returning true consumes an event, false lets the
 * widget have it.
 */
#include "knobseek.h"

#include "line.h"
#include "seektrack.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

namespace kovra {

KnobSeek::KnobSeek(const Parts &parts, Player player, QObject *parent)
    : QObject(parent), m_parts(parts), m_player(std::move(player)) {
    // Presses on the knob reach the face, which is watched here.
    m_parts.knob->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Mouse events come from the face and key presses from the knob, so both need the filter.
    m_parts.face->installEventFilter(this);
    m_parts.knob->installEventFilter(this);
}

bool KnobSeek::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_parts.knob && event->type() == QEvent::KeyPress)
        return key(static_cast<QKeyEvent *>(event));
    if (watched != m_parts.face)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        if (!m_held)
            return false;
        follow(static_cast<QMouseEvent *>(event)->position().x());
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_held || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        // Cleared before the seek, so code that asks held() while seeking sees the hold as over.
        m_held = false;
        seekAt(static_cast<QMouseEvent *>(event)->position().x());
        return true;
    default:
        return false;
    }
}

bool KnobSeek::press(const QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_player.canSeek())
        return false;
    const QPoint at = event->position().toPoint();
    const QRect knob = m_parts.knob->geometry();
    if (knob.contains(at)) {
        m_held = true;
        follow(at.x());
        return true;
    }
    const Line &track = *m_parts.track;
    // Both corners lie inside a QRect: with x1 at 10 and x2 at 110, a press at 110 counts and one
    // at 111 does not.
    const QRect along(QPoint(track.x1(), knob.top()), QPoint(track.x2(), knob.bottom()));
    if (!along.contains(at))
        return false;
    seekAt(at.x());
    return true;
}

bool KnobSeek::key(const QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier || !m_player.canSeek())
        return false;
    const std::optional<double> position = m_player.position();
    const std::optional<double> duration = m_player.duration();
    if (!position || !duration)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // The target is passed on unclamped: at 3 seconds this asks for 3 - 5 = -2.
        m_player.seekTo(*position - KeyStep);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
        m_player.seekTo(*position + KeyStep);
        return true;
    case Qt::Key_Home:
        m_player.seekTo(0);
        return true;
    case Qt::Key_End:
        m_player.seekTo(*duration);
        return true;
    default:
        return false;
    }
}

void KnobSeek::follow(double x) {
    const SeekTrack track(m_parts.track->x1(), m_parts.track->x2());
    // Rounded to the nearest pixel; the cast alone would turn 41.6 into 41, not 42.
    m_parts.knob->move(int(std::lround(track.knobLeftAt(x))), m_parts.knob->y());
}

// Track presses and releases both come here, so they map x alike; when positionAt gives nothing,
// no seek is made.
void KnobSeek::seekAt(double x) {
    const SeekTrack track(m_parts.track->x1(), m_parts.track->x2());
    if (const std::optional<double> seconds = track.positionAt(x, m_player.duration()))
        m_player.seekTo(*seconds);
}

} // namespace kovra
