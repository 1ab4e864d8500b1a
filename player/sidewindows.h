#pragma once

#include <QPointer>

namespace kovra {

class EqualizerWindow;
class PlayerWindow;
class PlaylistEditor;
class TagWindow;

// The windows the player window opens beside itself: the tag window and the
// playlist editor, each made hidden on first use and placed beside the
// player the first time it shows, and the equalizer. "X" discards one; the
// next use makes a fresh one.
class SideWindows {
public:
    explicit SideWindows(PlayerWindow &player) : m_player(player) {}

    // The window, made when there is none and `create` is set.
    TagWindow *tagWindow(bool create);
    PlaylistEditor *playlistEditor(bool create);
    // Shown, modeless, in front and with the keyboard (a shown one stays
    // where it is): the tag window at the player's top, the editor below
    // where the tag window goes.
    void showTagWindow();
    void showPlaylistEditor();
    // The "Equalizer" window, shown (made first when there is none) in the
    // tag window's colours.
    EqualizerWindow *showEqualizer();

private:
    void colourEqualizer();

    PlayerWindow &m_player;
    QPointer<TagWindow> m_tagWindow;
    QPointer<PlaylistEditor> m_playlistEditor;
    QPointer<EqualizerWindow> m_equalizer;
};

} // namespace kovra
