#pragma once

#include <QDBusConnection>
#include <QObject>

class MediaControl;
class MprisPlayer;
class MprisRoot;
class QTimer;

// Offers a MediaControl to the desktop as an MPRIS 2 player on the session
// bus, under org.mpris.MediaPlayer2.kovra (a second Kovra gets a name of its
// own). The object path carries both interfaces.
class MprisService : public QObject {
    Q_OBJECT
public:
    MprisService(MediaControl &control, QObject *parent = nullptr);

    // Registers on the bus; false, and nothing said, when there is no session
    // bus or the registration fails.
    bool start(QDBusConnection connection = QDBusConnection::sessionBus());
    // Takes a snapshot on every tick of that timer: the player window's own
    // status tick, so the bus adds no timer of its own.
    void followTimer(QTimer *timer);
    QString serviceName() const { return m_serviceName; }

    MprisRoot *root() const { return m_root; }
    MprisPlayer *player() const { return m_player; }

private:
    void sendPropertiesChanged(const QVariantMap &changed);

    MprisRoot *m_root;
    MprisPlayer *m_player;
    QDBusConnection m_connection;
    QString m_serviceName;
};
