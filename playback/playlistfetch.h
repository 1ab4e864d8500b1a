#pragma once

#include <QByteArray>
#include <QString>

// A station's playlist (its .pls, .m3u or .xspf link) fetched through
// GStreamer's HTTP source, so that redirects, TLS and the environment's
// proxy are handled as for the stream itself. Bounded in size and time: a
// huge or endless body, or a server that takes too long, fails with its
// reason. Blocks for at most TimeLimitMs: call it off the player's threads.
namespace PlaylistFetch {

constexpr qint64 SizeLimit = qint64(1) << 20;
constexpr int TimeLimitMs = 10000;

struct Result {
    bool ok = false;
    QByteArray body;
    QString reason; // why not, when not ok
};
Result fetch(const QString &address);

} // namespace PlaylistFetch
