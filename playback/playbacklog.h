#pragma once

#include <QLoggingCategory>

// What playback tells a maintainer: GStreamer errors with the file they
// concern, files refused before decoding, pipelines given up as stuck, and
// (debug) every entry opened. Info and above by default;
// QT_LOGGING_RULES="kovra.playback.debug=true" adds the debug messages.
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
