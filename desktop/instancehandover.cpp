#include "instancehandover.h"

#include "localname.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLoggingCategory>

namespace {
// Off unless asked for (QT_LOGGING_RULES="kovra.handover.debug=true").
Q_LOGGING_CATEGORY(lcHandover, "kovra.handover", QtWarningMsg)

const QString busName = QStringLiteral("org.mpris.MediaPlayer2.kovra");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
} // namespace

QString InstanceHandover::uriFor(const QString &fileOrUri) {
    if (QDir::isAbsolutePath(fileOrUri))
        return LocalName::fileUri(fileOrUri);
    return fileOrUri;
}

bool InstanceHandover::running(QDBusConnection bus) {
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(busName).value();
}

InstanceHandover::Result InstanceHandover::handOver(QDBusConnection bus, const QString &fileOrUri) {
    if (!running(bus))
        return Result::NoneRunning;
    auto call = [&](const QString &interface, const QString &method) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(busName, objectPath, interface, method);
        message.setAutoStartService(false);
        return message;
    };
    // Opening waits for the file to be ready, which can take longer than
    // this process should stay: both calls go without waiting for replies.
    bool sent = true;
    if (!fileOrUri.isEmpty()) {
        QDBusMessage open =
            call(QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"));
        open << uriFor(fileOrUri);
        sent = bus.send(open);
    }
    sent =
        sent && bus.send(call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise")));
    if (!sent) {
        qCWarning(lcHandover) << "could not send" << fileOrUri << "to the running Kovra";
        return Result::Failed;
    }
    // A call of the bus's own answers only after the bus has read what was
    // sent before it: then both messages are on their way even once this
    // process has ended. No owner any more: that Kovra was just ending, so
    // this one starts instead.
    const QString owner = bus.interface()->serviceOwner(busName).value();
    qCDebug(lcHandover) << "handed" << fileOrUri << "to" << owner;
    return owner.isEmpty() ? Result::NoneRunning : Result::HandedOver;
}
