#pragma once

#include <QString>

// Why a stream's server could not be reached, found by reaching it once
// more by hand when GStreamer's HTTP source said no more than that its data
// stopped: the name did not resolve, the connection was refused, TLS
// failed, or the server did not answer. Blocks for a few seconds at most:
// call it off the player's threads. Honours the proxy settings of the
// environment as libsoup does (GIO's proxy resolver).
namespace StreamProbe {
QString whyUnreachable(const QString &address);
}
