#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kovra {

// Tells when a window's device pixel ratio has changed: it moved to a screen
// of another scale, or its screen changed scale. The window's painting
// follows by itself; what is handed to the window system in device pixels
// (its outline) has to be made anew.
class RatioWatch : public QObject {
    Q_OBJECT
public:
    RatioWatch(QWidget *window, std::function<void()> changed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_changed;
    qreal m_ratio;
};

} // namespace kovra
