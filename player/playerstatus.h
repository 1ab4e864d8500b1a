#pragma once

#include <QString>

namespace kovra {

class KnobSeek;
class PlayerWindow;
struct PlayerFace;

// What follows playback on the player window's ticks: the knob and the
// seconds counter at the position tick; the status text, the caption, the
// tooltip and what a screen reader hears of the song at the status tick.
class PlayerStatus {
public:
    PlayerStatus(PlayerWindow &window, const PlayerFace &face, const KnobSeek &knobSeek)
        : m_window(window), m_face(face), m_knobSeek(knobSeek) {}

    void positionTick();
    void statusTick();
    // The knob's left edge as last computed, before rounding to a pixel.
    float knobLeft() const { return m_knobLeft; }

private:
    // A tooltip already showing follows the song and its time.
    void showToolTip(const QString &text);
    // The status tick of a stream in some state: its title and station.
    void streamStatusTick();

    PlayerWindow &m_window;
    const PlayerFace &m_face;
    const KnobSeek &m_knobSeek;
    float m_knobLeft = 98;
    // The song's name as a screen reader was last told it.
    QString m_toldSong;
};

} // namespace kovra
