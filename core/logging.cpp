/*
 * Defines the logging categories once for the program; QtInfoMsg is the lowest severity enabled by
 * default.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(kovraPlayback, "kovra.playback", QtInfoMsg)
Q_LOGGING_CATEGORY(kovraSkins, "kovra.skins", QtInfoMsg)
Q_LOGGING_CATEGORY(kovraTags, "kovra.tags", QtInfoMsg)
Q_LOGGING_CATEGORY(kovraDesktop, "kovra.desktop", QtInfoMsg)
