/*
 * Gives each caller its own new GstMediaPlayer, whatever name it passes.
 */
#include "realbindings.h"

#include "gstmediaplayer.h"

namespace kovra {

std::unique_ptr<MediaPlayer> RealBindings::createMediaPlayer(const QString &) {
    return std::make_unique<GstMediaPlayer>();
}

} // namespace kovra
