#pragma once

#include <QDBusConnection>
#include <QString>

// Hands a file (or URI) from `kovra FILE` to the Kovra already running on
// this session: the one that owns the MPRIS name opens it as its own Open
// would and comes to the front.
class InstanceHandover {
public:
    // True when a running Kovra was there and has been sent the file;
    // false when there is none (or no bus), and this process should start.
    static bool handOver(QDBusConnection bus, const QString &fileOrUri);
    // What OpenUri is given: a file:// URI for a local path, else as given.
    static QString uriFor(const QString &fileOrUri);
};
