#include "realbindings.h"

#include "gstmediaplayer.h"

std::unique_ptr<MediaPlayer> RealBindings::createMediaPlayer(const QString &) {
    return std::make_unique<GstMediaPlayer>();
}
