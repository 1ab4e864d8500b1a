#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace kovra {

class Line;

// Seeking with the mouse on the player's face: a left-button press on the
// knob's track (Line1's X1 to X2, over the knob's height) moves playback to
// that point at once; a press on the knob itself holds it, the knob follows
// the mouse along the track, and letting it go moves playback there. While
// the file cannot seek, presses are left to the face. With the focus on the
// knob, the arrow keys and Home and End seek.
class KnobSeek : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget *face;     // the picture box the knob and the track lie on
        QWidget *knob;     // the position knob
        const Line *track; // Line1
    };
    struct Player {
        std::function<bool()> canSeek;
        std::function<std::optional<double>()> duration;
        std::function<void(double seconds)> seekTo;
        std::function<std::optional<double>()> position;
    };
    // How far an arrow key on the focused knob seeks; Home and End go to
    // the song's ends.
    static constexpr double KeyStep = 5.0;

    KnobSeek(const Parts &parts, Player player, QObject *parent = nullptr);

    // True from a press on the knob until the button is let go; the
    // position tick leaves the knob alone meanwhile.
    bool held() const { return m_held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(const QMouseEvent *event);
    bool key(const QKeyEvent *event);
    void follow(double x);
    void seekAt(double x);

    Parts m_parts;
    Player m_player;
    bool m_held = false;
};

} // namespace kovra
