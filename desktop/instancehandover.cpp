#include "instancehandover.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLoggingCategory>
#include <QUrl>

namespace {
// Off unless asked for (QT_LOGGING_RULES="kovra.handover.debug=true").
Q_LOGGING_CATEGORY(lcHandover, "kovra.handover", QtWarningMsg)

const QString busName = QStringLiteral("org.mpris.MediaPlayer2.kovra");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
} // namespace

QString InstanceHandover::uriFor(const QString &fileOrUri) {
    if (QDir::isAbsolutePath(fileOrUri))
        return QUrl::fromLocalFile(fileOrUri).toString(QUrl::FullyEncoded);
    return fileOrUri;
}

bool InstanceHandover::handOver(QDBusConnection bus, const QString &fileOrUri) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(busName).value())
        return false;
    auto call = [&](const QString &interface, const QString &method) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(busName, objectPath, interface, method);
        message.setAutoStartService(false);
        return message;
    };
    QDBusMessage open =
        call(QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"));
    open << uriFor(fileOrUri);
    // Opening waits for the file to be ready, which can take longer than
    // this process should stay: both calls go without waiting for replies.
    const bool sent = bus.send(open) && bus.send(call(QStringLiteral("org.mpris.MediaPlayer2"),
                                                      QStringLiteral("Raise")));
    if (!sent) {
        qCWarning(lcHandover) << "could not send" << fileOrUri << "to the running Kovra";
        return false;
    }
    // A call of the bus's own answers only after the bus has read what was
    // sent before it: then both messages are on their way even once this
    // process has ended. No owner any more: that Kovra was just ending, so
    // this one starts instead.
    const QString owner = bus.interface()->serviceOwner(busName).value();
    qCDebug(lcHandover) << "handed" << fileOrUri << "to" << owner;
    return !owner.isEmpty();
}
