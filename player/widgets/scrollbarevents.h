#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QScrollBar;

namespace kovra {

// The events of a scroll bar that Qt keeps to the widget itself (focus, keys,
// drags), told as signals: the window handles them like the bar's value
// changes. Keys for which `passOn` answers true are left to the window
// instead of the bar.
class ScrollBarEvents : public QObject {
    Q_OBJECT
public:
    ScrollBarEvents(QScrollBar *bar, std::function<bool(const QKeyEvent &)> passOn);

signals:
    void gotFocus();
    void lostFocus();
    void keyDown();
    void keyPress(); // a key press that types a character, after its keyDown
    void keyUp();
    void dragOver();
    void dragDrop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(const QKeyEvent &)> m_passOn;
};

} // namespace kovra
