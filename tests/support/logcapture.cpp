/*
 * Diverts Qt's process-wide message handler into the list of the living LogCapture, which the
 * static handler reaches through a guarded pointer.
 */
#include "logcapture.h"

#include <QMutex>

namespace {
// Messages may come from any thread (playback logs from its own).
QMutex entriesMutex;
// Null while no LogCapture lives; handle() then drops the message.
QList<LogCapture::Entry> *entries = nullptr;
} // namespace

LogCapture::LogCapture() {
    const QMutexLocker lock(&entriesMutex);
    // Set before the handler is installed, so the first message already has its list.
    entries = &m_entries;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    // The former handler returns first. A message still inside handle() on another thread then
    // either finishes its append before the lock is taken here or finds the pointer null, and
    // never touches a destroyed list.
    qInstallMessageHandler(m_previous);
    const QMutexLocker lock(&entriesMutex);
    entries = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    const QMutexLocker lock(&entriesMutex);
    if (entries)
        entries->append({QString::fromUtf8(context.category), type, text});
}

QList<LogCapture::Entry> LogCapture::of(const char *category) const {
    const QMutexLocker lock(&entriesMutex);
    // Copied under the lock, so the result stays valid while other threads go on logging.
    QList<Entry> found;
    for (const Entry &e : m_entries)
        if (e.category == QLatin1String(category))
            found << e;
    return found;
}
