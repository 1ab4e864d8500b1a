/*
 * Builds the player's face from widgets at fixed pixel places and ties them to the rest of the
 * program. The constructor fills the member pointers, and the other methods that use widgets work
 * from those, so they need a constructed face. Labels come from one table, kLabels, whose pointers
 * to members say which field receives each new widget. Everything visible is a child of the
 * picture box `face`; two hidden labels belong to the window itself. Afterwards the owner can hook
 * up volume events, accessibility, tab order and commands, and look up widgets by skin part.
 */
#include "playerface.h"

#include "clicklabel.h"
#include "colors.h"
#include "draglabel.h"
#include "fonts.h"
#include "knobseek.h"
#include "line.h"
#include "picturebox.h"
#include "playercommands.h"
#include "scrollbarevents.h"
#include "shape.h"
#include "slideraccessible.h"
#include "spokenvalues.h"
#include "version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace kovra {

namespace {

// Hidden parts lie beyond the built-in picture's right edge, outside the outline.
constexpr int kHiddenLeft = 248;

// Decides which widget class the constructor creates for a row, and so which of the row's two
// member pointers it reads.
enum class Kind { Caption, Click, Drag };
enum class Font { Times, TimesBold, Counter, Version };

// One label of the face: where it goes, what it shows, and which member
// of the face holds it.
struct LabelPart {
    Kind kind;
    const char *name;
    const char *text;
    QRect place;
    Qt::Alignment align;
    Font font;
    // A Caption row must set `caption` and a Click row `click`, because the constructor writes
    // through that pointer without a check. A Drag row sets neither; its widget goes straight to
    // dragLabel.
    QLabel *PlayerFace::*caption = nullptr;
    ClickLabel *PlayerFace::*click = nullptr;
};

QFont fontOf(Font font) {
    switch (font) {
    case Font::TimesBold:
        return Fonts::timesNewRoman(8.25, true);
    case Font::Counter:
        return Fonts::timesNewRoman(12, true);
    case Font::Version:
        return Fonts::impact(5.25);
    case Font::Times:
        break;
    }
    // Font::Times breaks out of the switch to get here, so every path returns a font.
    return Fonts::timesNewRoman(8.25);
}

// Short names for the table's rows. They hold the horizontal part only; placed() adds the
// alignment to the top.
constexpr Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
using F = PlayerFace;

// In stacking order, each above the ones before it.
const LabelPart kLabels[] = {
    {Kind::Caption, "titleLabel", "Kovra", {136, 73, 49, 17}, L, Font::Times, &F::titleLabel},
    {Kind::Drag, "dragLabel", "", {136, 72, 49, 17}, L, Font::Times},
    {Kind::Click,
     "minimiseLabel",
     "_",
     {184, 72, 17, 17},
     C,
     Font::Times,
     nullptr,
     &F::minimiseLabel},
    {Kind::Click, "aboutLabel", "?", {200, 73, 17, 17}, C, Font::Times, nullptr, &F::aboutLabel},
    {Kind::Click, "exitLabel", "X", {216, 73, 17, 17}, C, Font::Times, nullptr, &F::exitLabel},
    {Kind::Click,
     "versionLabel",
     KOVRA_VERSION,
     {214, 88, 17, 9},
     R,
     Font::Version,
     nullptr,
     &F::versionLabel},
    {Kind::Click, "openLabel", "Open", {24, 88, 25, 17}, L, Font::Times, nullptr, &F::openLabel},
    {Kind::Click, "playLabel", "Play", {24, 104, 25, 17}, L, Font::Times, nullptr, &F::playLabel},
    {Kind::Click, "stopLabel", "Stop", {24, 120, 25, 17}, L, Font::Times, nullptr, &F::stopLabel},
    {Kind::Click,
     "pauseLabel",
     "Pause",
     {24, 136, 25, 17},
     L,
     Font::Times,
     nullptr,
     &F::pauseLabel},
    {Kind::Click,
     "resumeLabel",
     "Resume",
     {24, 152, 35, 17},
     L,
     Font::Times,
     nullptr,
     &F::resumeLabel},
    {Kind::Click,
     "loopLabel",
     "No Loop",
     {24, 168, 43, 17},
     L,
     Font::Times,
     nullptr,
     &F::loopLabel},
    {Kind::Click,
     "tagsLabel",
     "ID3 Tags",
     {24, 184, 49, 17},
     L,
     Font::Times,
     nullptr,
     &F::tagsLabel},
    {Kind::Caption,
     "volumeCaption",
     "V O L U M E",
     {104, 112, 113, 17},
     C,
     Font::TimesBold,
     &F::volumeCaption},
    {Kind::Caption,
     "playTimeCaption",
     "P L A Y T I M E",
     {104, 136, 113, 17},
     C,
     Font::TimesBold,
     &F::playTimeCaption},
    {Kind::Caption,
     "counterLabel",
     "0 / 0",
     {104, 151, 113, 17},
     C,
     Font::Counter,
     &F::counterLabel},
    {Kind::Click, "skinLabel", "Skin", {176, 168, 49, 17}, R, Font::Times, nullptr, &F::skinLabel},
    {Kind::Click,
     "playlistLabel",
     "Playlist Editor",
     {96, 176, 73, 17},
     R,
     Font::Times,
     nullptr,
     &F::playlistLabel},
    {Kind::Caption, "statusLabel", "Status", {176, 184, 49, 17}, R, Font::Times, &F::statusLabel},
};

// Labels draw their text from the top, with a transparent background.
template <class T> T *placed(T *label, const LabelPart &part) {
    // Returns the same pointer with its own type kept, so the constructor can store the result in
    // a QLabel, ClickLabel or DragLabel field without a cast.
    label->setObjectName(QLatin1String(part.name));
    label->setGeometry(part.place);
    label->setAlignment(part.align | Qt::AlignTop);
    label->setFont(fontOf(part.font));
    return label;
}

// The parent is the window, not the face. The explicit hide() matters: a child that was never
// hidden by hand would appear together with its parent when the window is shown.
QLabel *hiddenLabel(QWidget *window, const char *name, const char *text, int top) {
    auto *label = new QLabel(QString::fromLatin1(text), window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(kHiddenLeft, top, 60, 17);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(fontOf(Font::Times));
    label->hide();
    return label;
}

QScrollBar *newVolumeBar(QWidget *face) {
    auto *bar = new QScrollBar(Qt::Horizontal, face);
    bar->setObjectName(QStringLiteral("volumeBar"));
    bar->setGeometry(104, 104, 113, 10);
    // The range must come before the value. A new scroll bar runs from 0 to 99, so setting -5
    // first would be cut to 0, and the new range would then cut that to -1, leaving the bar at its
    // maximum.
    bar->setRange(-50, -1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(-5);
    bar->setFocusPolicy(Qt::WheelFocus);
    // Left arrow and wheel down turn the volume down, as on a slider (a
    // scroll bar's controls run the other way by default).
    bar->setInvertedControls(false);
    // The window's own menu, not the bar's, on a right click or the Menu key.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    return bar;
}

QPushButton *newPositionKnob(QWidget *face) {
    // The knob shows nothing but its face colour (the Button role, which
    // skins restyle); mouse presses go through it to the face (KnobSeek),
    // and Tab reaches it, where the arrows seek.
    auto *knobButton = new QPushButton(face);
    knobButton->setObjectName(QStringLiteral("positionKnob"));
    // Eight pixels wide from x = 98, the knob covers 98 to 105 and so lies across the track's
    // start at 104. Its height, 128 to 145, takes in both track lines at 135 and 136.
    knobButton->setGeometry(98, 128, 8, 18);
    // A flat button leaves out its background in most styles, so the next line has it filled with
    // the Button colour. Without that fill the knob would have no face to see.
    knobButton->setFlat(true);
    knobButton->setAutoFillBackground(true);
    QPalette knob = knobButton->palette();
    knob.setColor(QPalette::Button, QColor::fromRgb(Colors::rgbFromColor(0x0000FFFF)));
    knobButton->setPalette(knob);
    knobButton->setFocusPolicy(Qt::TabFocus);
    return knobButton;
}

} // namespace

// Decodes the picture from the program's resources at each call. A QImage, unlike a QPixmap, may
// be made outside the GUI thread. If loading fails the image is null.
QImage PlayerFace::builtInPicture() {
    return QImage(QStringLiteral(":/skin/builtin-skin.png"));
}

PlayerFace::PlayerFace(QWidget *window) {
    // Qt's parent ownership frees the widgets: the window deletes the face, and the face deletes
    // its children. The member pointers only refer to them.
    face = new PictureBox(window);
    face->setObjectName(QStringLiteral("face"));
    face->move(0, 0);

    // Lines and frames first, labels over them; the knob and the volume bar,
    // being real controls, on top of everything.
    displayFrame = new Shape(face);
    displayFrame->setObjectName(QStringLiteral("displayFrame"));
    // Spans x 96 to 224 and y 96 to 168, which encloses the volume bar, the knob's track and the
    // counter.
    displayFrame->setGeometry(96, 96, 129, 73);
    displayFrame->setRounded(true);
    displayFrame->setBorderWidth(2);
    knobTrack = new Line(face);
    knobTrack->setObjectName(QStringLiteral("knobTrack"));
    // Takes two end points, not a width: the track is 112 px long, from 104 to 216, the same
    // columns the volume bar covers. The shadow runs one pixel below it, and the two must be moved
    // together.
    knobTrack->setLine(104, 135, 216, 135);
    knobTrack->setBorderColor(0x0080C0FF);
    knobTrackShadow = new Line(face);
    knobTrackShadow->setObjectName(QStringLiteral("knobTrackShadow"));
    knobTrackShadow->setLine(104, 136, 216, 136);
    knobTrackShadow->setBorderColor(0x000040C0);

    for (const LabelPart &part : kLabels) {
        const QString text = QString::fromLatin1(part.text);
        switch (part.kind) {
        case Kind::Caption:
            // Writes the new widget into the field the row names: the "titleLabel" row holds
            // &F::titleLabel, so this sets this->titleLabel.
            this->*part.caption = placed(new QLabel(text, face), part);
            break;
        case Kind::Click:
            this->*part.click = placed(new ClickLabel(text, face), part);
            break;
        case Kind::Drag:
            // There is one field for this kind, so a second Drag row would replace the pointer to
            // the first label.
            dragLabel = placed(new DragLabel(text, face), part);
            break;
        }
    }

    // Created after the loop because later siblings are stacked above earlier ones; made before
    // it, they would lie under the captions.
    volumeBar = newVolumeBar(face);
    positionKnob = newPositionKnob(face);

    counterBuffer = hiddenLabel(window, "counterBuffer", "Time", 0);
    fileSizeLabel = hiddenLabel(window, "fileSizeLabel", "File Size", 20);

    // Last, so that a start-up thread can have the image decoders ready.
    face->setPicture(builtInPicture());
}

// Joins the bar's focus, key, drag, value and slider signals to one handler. Dragging can send
// both sliderMoved and valueChanged for a single step, so the handler must bear being called twice
// with the same value.
void PlayerFace::onVolumeEvent(QObject *context, const std::function<void()> &handler) const {
    // Home and Shift with an arrow seek, window-wide: the bar would take
    // them for its own ends and steps.
    auto *barEvents = new ScrollBarEvents(volumeBar, [](const QKeyEvent &key) {
        // Home matches with any modifiers, the arrows only with Shift. Left and Right alone give
        // false and stay with the bar as volume steps.
        return key.key() == Qt::Key_Home ||
               ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
                (key.modifiers() & Qt::ShiftModifier));
    });
    for (auto event :
         {&ScrollBarEvents::gotFocus, &ScrollBarEvents::lostFocus, &ScrollBarEvents::keyDown,
          &ScrollBarEvents::keyPress, &ScrollBarEvents::keyUp, &ScrollBarEvents::dragOver,
          &ScrollBarEvents::dragDrop})
        QObject::connect(barEvents, event, context, handler);
    // Also fires when code sets the value, but not when the value set equals the present one.
    QObject::connect(volumeBar, &QScrollBar::valueChanged, context, handler);
    QObject::connect(volumeBar, &QScrollBar::sliderMoved, context, handler);
}

// Gives both sliders a name, live values and spoken text for assistive tools. The functions passed
// are called later, so they capture copies of the bar's pointer and of `knob`, never this object
// or the caller's reference.
void PlayerFace::describeSliders(const KnobValue &knob) const {
    QScrollBar *bar = volumeBar;
    // A value set from outside is a double and is rounded to the nearest step: -4.6 becomes -5,
    // where a plain cast would give -4.
    SliderAccessible::describe(
        bar, {QStringLiteral("Volume"), [bar] { return double(bar->value()); },
              [bar] { return double(bar->minimum()); }, [bar] { return double(bar->maximum()); }, 1,
              [bar](double value) { bar->setValue(int(std::lround(value))); },
              [bar] { return SpokenValues::volume(bar->value()); }});
    // The bar is also the receiver, so the connection ends together with it.
    QObject::connect(bar, &QScrollBar::valueChanged, bar,
                     [bar] { SliderAccessible::changed(bar); });
    // While the position or the length is unknown it is reported as 0, so with no known length the
    // range is 0 to 0.
    SliderAccessible::describe(
        positionKnob,
        {QStringLiteral("Position"), [knob] { return knob.position().value_or(0); },
         [] { return 0.0; }, [knob] { return knob.duration().value_or(0); }, KnobSeek::KeyStep,
         knob.seek, [knob] { return SpokenValues::position(knob.position(), knob.duration()); }});
}

void PlayerFace::orderTabs() const {
    // Tab walks the face as it reads: the title tab, the left column, the
    // volume and the knob, the labels at the foot. The volume bar holds the
    // focus at first, where every key of the window works.
    const QList<QWidget *> order{minimiseLabel, aboutLabel, exitLabel,    versionLabel,  openLabel,
                                 playLabel,     stopLabel,  pauseLabel,   resumeLabel,   loopLabel,
                                 tagsLabel,     volumeBar,  positionKnob, playlistLabel, skinLabel};
    // Each call places one widget right after the one before it, so the pairs must be linked from
    // front to back; another order could break links already made. A widget added to the list
    // needs no other change here.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    volumeBar->setFocus();
}

void PlayerFace::connectCommands(PlayerCommands &commands) const {
    const std::pair<ClickLabel *, PlayerCommand> labels[] = {
        {openLabel, PlayerCommand::Open},
        {playLabel, PlayerCommand::Play},
        {pauseLabel, PlayerCommand::Pause},
        {resumeLabel, PlayerCommand::Resume},
        {stopLabel, PlayerCommand::Stop},
        {loopLabel, PlayerCommand::Loop},
        {tagsLabel, PlayerCommand::ShowTags},
        {playlistLabel, PlayerCommand::ShowPlaylistEditor},
        {skinLabel, PlayerCommand::LoadSkin},
        {aboutLabel, PlayerCommand::About},
        {minimiseLabel, PlayerCommand::Minimise},
        {exitLabel, PlayerCommand::Exit},
        {versionLabel, PlayerCommand::Exit},
    };
    // Each label only names a command, and what it does is looked up at the click. `commands` is
    // the receiver as well, so once it is destroyed no click can reach the captured reference. The
    // command is copied by name because capturing a structured binding directly is not allowed
    // before C++20.
    for (const auto &[label, command] : labels)
        QObject::connect(label, &ClickLabel::clicked, &commands,
                         [&commands, command = command] { commands.run(command); });
}

// Translates a skin part into its widget, as the base class QWidget, since the parts are of
// several classes. The hidden labels are found here too, but neither the face nor the volume bar
// is returned.
QWidget *PlayerFace::part(SkinPart part) const {
    switch (part) {
    case SkinPart::OpenLabel:
        return openLabel;
    case SkinPart::PauseLabel:
        return pauseLabel;
    case SkinPart::ResumeLabel:
        return resumeLabel;
    case SkinPart::PlayLabel:
        return playLabel;
    case SkinPart::StopLabel:
        return stopLabel;
    case SkinPart::VersionLabel:
        return versionLabel;
    case SkinPart::CounterBuffer:
        return counterBuffer;
    case SkinPart::LoopLabel:
        return loopLabel;
    case SkinPart::StatusLabel:
        return statusLabel;
    case SkinPart::PlayTimeCaption:
        return playTimeCaption;
    case SkinPart::ExitLabel:
        return exitLabel;
    case SkinPart::VolumeCaption:
        return volumeCaption;
    case SkinPart::FileSizeLabel:
        return fileSizeLabel;
    case SkinPart::TagsLabel:
        return tagsLabel;
    case SkinPart::TitleLabel:
        return titleLabel;
    case SkinPart::CounterLabel:
        return counterLabel;
    case SkinPart::MinimiseLabel:
        return minimiseLabel;
    case SkinPart::PlaylistLabel:
        return playlistLabel;
    case SkinPart::SkinLabel:
        return skinLabel;
    case SkinPart::AboutLabel:
        return aboutLabel;
    case SkinPart::DragLabel:
        return dragLabel;
    case SkinPart::PositionKnob:
        return positionKnob;
    case SkinPart::KnobTrack:
        return knobTrack;
    case SkinPart::KnobTrackShadow:
        return knobTrackShadow;
    case SkinPart::DisplayFrame:
        return displayFrame;
    // Any part without a case gives null, so callers must check the result. The default also keeps
    // the compiler from warning about a newly added part; it needs its own case above.
    default:
        return nullptr;
    }
}

} // namespace kovra
