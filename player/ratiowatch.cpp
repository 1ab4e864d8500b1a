#include "ratiowatch.h"

#include "logging.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

namespace kovra {

RatioWatch::RatioWatch(QWidget *window, std::function<void()> changed)
    : QObject(window), m_window(window), m_changed(std::move(changed)),
      m_ratio(window->devicePixelRatioF()) {
    window->installEventFilter(this);
}

bool RatioWatch::eventFilter(QObject *watched, QEvent *event) {
    // Qt tells a widget of a new screen; a screen's own new scale arrives
    // with the next show or paint.
    if (watched == m_window && (event->type() == QEvent::ScreenChangeInternal ||
                                event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
        const qreal ratio = m_window->devicePixelRatioF();
        if (ratio != m_ratio) {
            qCDebug(kovraSkins) << "device pixel ratio" << m_ratio << "->" << ratio;
            m_ratio = ratio;
            m_changed();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kovra
