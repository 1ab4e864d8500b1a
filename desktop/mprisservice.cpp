/*
 * Puts the two MPRIS adaptors on the bus and sends out the player's property changes. Both are
 * children of this object, which is how registerObject() finds them. start() registers the object,
 * takes a name and then has the player take a snapshot; m_serviceName stays empty until that has
 * worked and holds back signals before then.
 */
#include "mprisservice.h"

#include "logging.h"

#include "mprisplayer.h"
#include "mprisroot.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTimer>

namespace {
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString busName = QStringLiteral("org.mpris.MediaPlayer2.kovra");
} // namespace

MprisService::MprisService(MediaControl &control, QObject *parent)
    : QObject(parent), m_root(new MprisRoot(control, this)),
      m_player(new MprisPlayer(control, this)), m_connection(QString()) {
    connect(m_player, &MprisPlayer::propertiesChanged, this, &MprisService::sendPropertiesChanged);
}

bool MprisService::start(QDBusConnection connection) {
    // Quiet: a desktop without a session bus is no fault.
    if (!connection.isConnected()) {
        qCDebug(kovraDesktop) << "No session bus: the player is not offered over MPRIS";
        return false;
    }
    // The object comes before the name, so whoever sees the name appear finds the object in place.
    if (!connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCDebug(kovraDesktop) << "The MPRIS object could not be registered:"
                              << connection.lastError().message();
        return false;
    }
    // The name the desktop looks for; a second instance takes the
    // per-process name that MPRIS sets aside for that case.
    QString name = busName;
    if (!connection.registerService(name)) {
        // Process 4711, for example, asks for org.mpris.MediaPlayer2.kovra.instance4711.
        name = busName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!connection.registerService(name)) {
            qCDebug(kovraDesktop) << "No MPRIS name could be taken:"
                                  << connection.lastError().message();
            // Undone so that a failed start leaves no object on the connection.
            connection.unregisterObject(objectPath);
            return false;
        }
    }
    qCDebug(kovraDesktop).noquote() << "Offered over MPRIS as" << name;
    m_connection = connection;
    m_serviceName = name;
    // This must follow m_serviceName: refresh() counts its values as reported, so a first report
    // dropped for want of a name would not be repeated.
    m_player->refresh();
    return true;
}

void MprisService::followTimer(QTimer *timer) {
    connect(timer, &QTimer::timeout, m_player, &MprisPlayer::refresh);
}

void MprisService::sendPropertiesChanged(const QVariantMap &changed) {
    if (m_serviceName.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The last list names properties that changed without their value being sent; it is empty
    // because the map carries the values.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_connection.send(signal);
}
