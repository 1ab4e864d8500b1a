// GIO first: its headers use names that Qt defines as macros.
#include <gio/gio.h>

#include "streamprobe.h"

namespace {
constexpr guint ProbeTimeoutS = 4;
}

// A connection that succeeds is a finding too: the server can be reached but sent nothing in time.
QString StreamProbe::whyUnreachable(const QString &address) {
    const QByteArray uri = address.toUtf8();
    const bool secure = address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    GSocketClient *client = g_socket_client_new();
    g_socket_client_set_timeout(client, ProbeTimeoutS);
    g_socket_client_set_tls(client, secure);
    GError *error = nullptr;
    // The port given here is only the default; one named in the address comes first.
    GSocketConnection *connection =
        g_socket_client_connect_to_uri(client, uri.constData(), secure ? 443 : 80, nullptr, &error);
    QString reason;
    if (connection && secure) {
        // The handshake happens with the first exchange.
        GIOStream *stream = G_IO_STREAM(connection);
        if (G_IS_TLS_CONNECTION(stream) &&
            !g_tls_connection_handshake(G_TLS_CONNECTION(stream), nullptr, &error))
            reason = QStringLiteral("the secure connection failed: %1")
                         .arg(QString::fromUtf8(error->message));
    }
    // GIO sets the error whenever it returns no connection, so its message can be read here. A
    // handshake failure found above keeps its own reason.
    if (!connection)
        reason = QString::fromUtf8(error->message);
    else if (reason.isEmpty())
        reason = QStringLiteral("the server did not answer within %1 s").arg(ProbeTimeoutS);
    // g_clear_error accepts an error that was never set, whereas g_object_unref needs an object,
    // hence the check below.
    g_clear_error(&error);
    if (connection)
        g_object_unref(connection);
    g_object_unref(client);
    return reason;
}
