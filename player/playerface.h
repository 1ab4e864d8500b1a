#pragma once

#include "skinpart.h"

#include <QImage>
#include <QList>
#include <utility>

class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace kovra {

class ClickLabel;
class DragLabel;
class Line;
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
    // The labels that act as buttons, each with the text that names it.
    QList<ClickLabel *> clickLabels() const;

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
