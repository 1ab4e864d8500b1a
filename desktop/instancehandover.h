#pragma once

#include <QDBusConnection>
#include <QString>

// Hands a file (or URI) from `kovra FILE` to the Kovra already running on
// this session: the one that owns the MPRIS name opens it as its own Open
// would and comes to the front.
class InstanceHandover {
public:
    enum class Result {
        NoneRunning, // no Kovra on this bus (or no bus): this process starts
        HandedOver,  // the running Kovra has been sent the file and raised
        Failed,      // one runs, yet could not be sent it: start no second one
    };
    // Whether a Kovra owns the MPRIS name on this bus.
    static bool running(QDBusConnection bus);
    // An empty fileOrUri only raises the running Kovra.
    static Result handOver(QDBusConnection bus, const QString &fileOrUri);
    // What OpenUri is given: a file:// URI for a local path, else as given.
    static QString uriFor(const QString &fileOrUri);
};
