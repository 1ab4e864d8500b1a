#pragma once

#include <QLoggingCategory>

// What a maintainer may want to see, by subsystem. Each is quiet below info
// by default: failures are logged (once each, where they happen), the steps
// of ordinary work only at debug level, turned on with QT_LOGGING_RULES,
// e.g. QT_LOGGING_RULES="kovra.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(kovraPlayback) // kovra.playback: GStreamer errors, refused files
Q_DECLARE_LOGGING_CATEGORY(kovraSkins)    // kovra.skins: skin files, rows and pictures
Q_DECLARE_LOGGING_CATEGORY(kovraTags)     // kovra.tags: reading and writing tags
Q_DECLARE_LOGGING_CATEGORY(kovraDesktop)  // kovra.desktop: MPRIS, the session bus
