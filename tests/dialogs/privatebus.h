#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A session bus of the test's own (dbus-daemon), gone with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool isValid() const { return !m_address.isEmpty(); }
    // A new connection to the bus under `name`, disconnected with the bus.
    QDBusConnection connect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
