/*
 * Defines the one logging category that playback's messages go through.
 */
#include "playbacklog.h"

Q_LOGGING_CATEGORY(lcPlayback, "kovra.playback", QtInfoMsg)
