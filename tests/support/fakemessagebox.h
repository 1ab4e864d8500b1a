#pragma once

#include "messagebox.h"

#include <QList>
#include <functional>

// Records message boxes instead of showing them.
class FakeMessageBox : public MessageBox {
public:
    struct Message {
        QString prompt;
        QString title; // as shown, "Kovra" when none was given
    };
    void show(const QString &prompt, const QString &title = QString()) override {
        m_messages.append({prompt, titleOrDefault(title)});
        if (m_whileShown)
            m_whileShown();
    }
    QList<Message> &messages() { return m_messages; }
    void setWhileShown(std::function<void()> f) { m_whileShown = std::move(f); }

private:
    QList<Message> m_messages;
    std::function<void()> m_whileShown;
};
