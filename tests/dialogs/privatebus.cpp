/*
 * Runs a dbus-daemon as a child process, reads the address it prints and opens named connections
 * to it. When no address comes, it stays empty and isValid() is false.
 */
#include "privatebus.h"

PrivateBus::PrivateBus() {
    // --nofork keeps the daemon in the started process, so terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    // The connections are closed while the daemon still runs.
    for (const QString &name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString &name) {
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}
