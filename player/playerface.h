#pragma once

#include "skinpart.h"

#include <QImage>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QObject;
class QPushButton;
class QScrollBar;
class QWidget;

namespace kovra {

class ClickLabel;
class DragLabel;
class Line;
class PlayerCommands;
class PictureBox;
class Shape;

// The player window's parts, laid out on the face picture: the labels that
// act as buttons, the captions and displays, the volume bar and the
// position knob, and two hidden labels beside the face. It owns no
// behaviour; the window connects the parts to its commands.
struct PlayerFace {
    // Builds every part on a new picture box in `window`, with the picture
    // the window starts with.
    explicit PlayerFace(QWidget *window);

    QWidget *part(SkinPart part) const;
    // Each label that acts as a button runs its command; "X" and the
    // version both exit.
    void connectCommands(PlayerCommands &commands) const;
    // Every event of the volume bar (change, scroll, focus, keys, drags)
    // runs the handler.
    void onVolumeEvent(QObject *context, const std::function<void()> &handler) const;
    // The volume bar and the knob as sliders a screen reader speaks; the
    // knob's value is the song's position, and setting it seeks.
    struct KnobValue {
        std::function<std::optional<double>()> position;
        std::function<std::optional<double>()> duration;
        std::function<void(double)> seek;
    };
    void describeSliders(const KnobValue &knob) const;
    // The order Tab walks the parts in; the volume bar takes the focus.
    void orderTabs() const;

    PictureBox *face = nullptr;
    QLabel *titleLabel = nullptr; // "Kovra"
    DragLabel *dragLabel = nullptr;
    ClickLabel *minimiseLabel = nullptr; // "_"
    ClickLabel *aboutLabel = nullptr;    // "?"
    ClickLabel *exitLabel = nullptr;     // "X"
    ClickLabel *versionLabel = nullptr;  // "2.2b", which exits too
    ClickLabel *openLabel = nullptr;
    ClickLabel *playLabel = nullptr;
    ClickLabel *stopLabel = nullptr;
    ClickLabel *pauseLabel = nullptr;
    ClickLabel *resumeLabel = nullptr;
    ClickLabel *loopLabel = nullptr; // "No Loop" / "Loop"
    ClickLabel *tagsLabel = nullptr; // "ID3 Tags"
    Shape *displayFrame = nullptr;   // round the volume and play time
    QLabel *volumeCaption = nullptr;
    Line *knobTrack = nullptr;
    Line *knobTrackShadow = nullptr;
    QLabel *playTimeCaption = nullptr;
    QLabel *counterLabel = nullptr; // seconds counter
    ClickLabel *skinLabel = nullptr;
    ClickLabel *playlistLabel = nullptr; // "Playlist Editor"
    QLabel *statusLabel = nullptr;
    QScrollBar *volumeBar = nullptr; // -50 to -1
    QPushButton *positionKnob = nullptr;
    QLabel *counterBuffer = nullptr; // hidden: the counter text before the counter shows it
    QLabel *fileSizeLabel = nullptr; // hidden "File Size"

    static QImage builtInPicture();
};

} // namespace kovra
