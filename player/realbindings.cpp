#include "realbindings.h"

#include "gstmediaplayer.h"
#include "qtcommondialog.h"

std::unique_ptr<MediaPlayer> RealBindings::createMediaPlayer(const QString &) {
    return std::make_unique<GstMediaPlayer>();
}

std::unique_ptr<CommonDialog> RealBindings::createCommonDialog(QWidget *parent, const QString &) {
    return std::make_unique<QtCommonDialog>(parent);
}
