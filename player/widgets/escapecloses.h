#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Escape, without modifiers, closes a secondary window as its "X" does: an
// event filter on the window, so the key reaches it from every child that
// does not take it itself. It lives as long as the window.
class EscapeCloses : public QObject {
    Q_OBJECT
public:
    static void install(QWidget *window, std::function<void()> close);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EscapeCloses(QWidget *window, std::function<void()> close);

    std::function<void()> m_close;
};
