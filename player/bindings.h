#pragma once

#include "dialogbindings.h"
#include "mediaplayer.h"

#include <QString>
#include <memory>

namespace kovra {

// Where the player's windows get their outside controls from: the media
// players ("mp3p", "addsong") besides the dialogs and message boxes. Real
// GStreamer and Qt dialogs in the program, in-memory fakes in the tests.
class Bindings : public DialogBindings {
public:
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) = 0;
};

} // namespace kovra
