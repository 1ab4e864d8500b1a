#pragma once

#include <QEventLoop>
#include <QObject>

// Waits, as a modal dialog of this process does, for a dialog that another
// process shows: the event loop goes on (timers tick, D-Bus calls are
// answered), but no window of this process takes the user's input until the
// wait is finished.
class ModalWait : public QObject {
public:
    // Returns once finish() is called, or when the application quits
    // (false).
    bool run();
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEventLoop m_loop;
    bool m_finished = false;
};
