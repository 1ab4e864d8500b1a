#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Keeps what is logged while it lives, with the category and level of each
// message, that would otherwise go to stderr. One at a time.
class LogCapture {
public:
    struct Entry {
        QString category;
        QtMsgType type;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages of that category, in order.
    QList<Entry> of(const char *category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QList<Entry> m_entries;
    QtMessageHandler m_previous;
};
