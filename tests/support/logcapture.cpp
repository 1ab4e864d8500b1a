#include "logcapture.h"

namespace {
QList<LogCapture::Entry> *entries = nullptr;
} // namespace

LogCapture::LogCapture() {
    entries = &m_entries;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    entries = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (entries)
        entries->append({QString::fromUtf8(context.category), type, text});
}

QList<LogCapture::Entry> LogCapture::of(const char *category) const {
    QList<Entry> found;
    for (const Entry &e : m_entries)
        if (e.category == QLatin1String(category))
            found << e;
    return found;
}
