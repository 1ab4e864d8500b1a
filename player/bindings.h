#pragma once

#include "dialogbindings.h"
#include "mediaplayer.h"
#include "songinforeader.h"

#include <QString>
#include <memory>

namespace kovra {

// Where the player's windows get their outside controls from: the media
// players and the rich-tag reader besides the dialogs and message boxes.
// Real GStreamer, TagLib and Qt dialogs in the program, in-memory fakes in
// the tests. The windows ask for each instance by what it is for; the
// name each one is made under is how the fakes script and record it.
class Bindings : public DialogBindings {
public:
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) = 0;
    virtual SongInfoReader &songInfoReader() = 0;

    // The player window's player, and the playlist editor's, which only
    // measures songs.
    std::unique_ptr<MediaPlayer> newMediaPlayer() {
        return createMediaPlayer(QStringLiteral("mediaPlayer"));
    }
    std::unique_ptr<MediaPlayer> newSongMeter() {
        return createMediaPlayer(QStringLiteral("songMeter"));
    }
    // "Open" and "Skin" of the player window; "Add Song" and the playlist
    // files' "Load" and "Save" of the playlist editor.
    std::unique_ptr<CommonDialog> newOpenDialog(QWidget *parent) {
        return createCommonDialog(parent, QStringLiteral("openDialog"));
    }
    std::unique_ptr<CommonDialog> newSkinDialog(QWidget *parent) {
        return createCommonDialog(parent, QStringLiteral("skinDialog"));
    }
    std::unique_ptr<CommonDialog> newSongDialog(QWidget *parent) {
        return createCommonDialog(parent, QStringLiteral("songDialog"));
    }
    std::unique_ptr<CommonDialog> newPlaylistDialog(QWidget *parent) {
        return createCommonDialog(parent, QStringLiteral("playlistDialog"));
    }
};

} // namespace kovra
