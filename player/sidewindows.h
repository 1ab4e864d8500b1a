#pragma once

#include <QPointer>

namespace kovra {

class PlayerWindow;
class PlaylistEditor;
class TagWindow;

// The windows the player window opens beside itself: the tag window and the
// playlist editor, each made hidden on first use and placed beside the
// player the first time it shows. "X" discards one; the next use makes a
// fresh one.
class SideWindows {
public:
    explicit SideWindows(PlayerWindow &player) : m_player(player) {}

    // The window, made when there is none and `create` is set.
    TagWindow *tagWindow(bool create);
    PlaylistEditor *playlistEditor(bool create);
    // Shown, modeless (a shown one stays as it is): the tag window at the
    // player's top, the editor below where the tag window goes.
    void showTagWindow();
    void showPlaylistEditor();

private:
    PlayerWindow &m_player;
    QPointer<TagWindow> m_tagWindow;
    QPointer<PlaylistEditor> m_playlistEditor;
};

} // namespace kovra
