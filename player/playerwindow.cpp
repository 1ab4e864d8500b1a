#include "playerwindow.h"

#include "audiokinds.h"
#include "clicklabel.h"
#include "colors.h"
#include "currentsongtags.h"
#include "draglabel.h"
#include "fonts.h"
#include "knobseek.h"
#include "line.h"
#include "picturebox.h"
#include "playbackmonitor.h"
#include "playermenu.h"
#include "playlisteditor.h"
#include "regionfrompicture.h"
#include "scrollbarevents.h"
#include "shape.h"
#include "skinloader.h"
#include "songinfocache.h"
#include "tagwindow.h"
#include "windowshape.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kovra {

namespace {

const QString kOpenFilter =
    QStringLiteral("Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; "
                   "*.rmi|UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u|") +
    AudioKinds::compressedFilter();
const QString kAboutTitle = QStringLiteral("About & Stuff");
const QString kAboutText =
    QStringLiteral("Kovra: a small skinnable audio player, made with Qt and GStreamer.\r\n\r\n"
                   "Greetings to everyone who still draws their own skins!");
constexpr qint32 kLoopForever = 9999999;
// Hidden members lie beyond the built-in picture's right edge, outside the outline.
constexpr int kHiddenLeft = 248;

// Places the label and gives it its name, font and alignment; labels draw
// their text from the top, with a transparent background.
template <class L>
L *placeLabel(L *label, const QString &name, const QRect &place, Qt::Alignment horizontal,
              const QFont &font) {
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QLineEdit *hiddenField(QWidget *parent, const QString &name, const QString &text, int top) {
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setGeometry(kHiddenLeft, top, 60, 20);
    field->hide();
    return field;
}

} // namespace

PlayerWindow::PlayerWindow(Bindings &bindings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_bindings(bindings),
      m_mediaPlayer(bindings.createMediaPlayer(QStringLiteral("mediaPlayer"))),
      m_openDialog(bindings.createCommonDialog(this, QStringLiteral("openDialog"))),
      m_skinDialog(bindings.createCommonDialog(this, QStringLiteral("skinDialog"))),
      m_songInfo(std::make_unique<SongInfoCache>(bindings.songInfoReader())) {
    setObjectName(QStringLiteral("PlayerWindow"));
    setWindowTitle(QStringLiteral("Kovra "));
    // Cut-away pixels are painted transparent: that shapes the window where a
    // mask alone does not (Wayland).
    setAttribute(Qt::WA_TranslucentBackground);
    m_openDialog->setDialogTitle(QStringLiteral("Open Music File..."));
    m_skinDialog->setFilter(QStringLiteral("Kovra Skin Files|*.kvs"));
    buildFace();
    buildHiddenMembers();
    m_knobSeek = new KnobSeek({m_face, m_positionKnob, m_knobTrack},
                              {[this] { return m_mediaPlayer->canSeek(); },
                               [this] { return m_mediaPlayer->duration(); },
                               [this](double seconds) { seekTo(seconds); }},
                              this);
    takeFirstShape();
    startTimers();
}

PlayerWindow::~PlayerWindow() = default;

QImage PlayerWindow::builtInPicture() {
    return QImage(QStringLiteral(":/skin/builtin-skin.png"));
}

void PlayerWindow::buildFace() {
    m_face = new PictureBox(this);
    m_face->setObjectName(QStringLiteral("face"));
    m_face->move(0, 0);

    QWidget *p = m_face;
    const QFont times = Fonts::timesNewRoman(8.25);
    const QFont timesBold = Fonts::timesNewRoman(8.25, true);
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    auto click = [&](const QString &name, const QString &text, QRect place, Qt::Alignment align,
                     const QFont &font, void (PlayerWindow::*slot)()) {
        ClickLabel *label = placeLabel(new ClickLabel(text, p), name, place, align, font);
        connect(label, &ClickLabel::clicked, this, slot);
        return label;
    };
    auto text = [&](const QString &name, const QString &caption, QRect place, Qt::Alignment align,
                    const QFont &font) {
        return placeLabel(new QLabel(caption, p), name, place, align, font);
    };

    // Lines and frames first, labels over them; the knob and the volume bar,
    // being real controls, on top of everything.
    m_displayFrame = new Shape(p);
    m_displayFrame->setObjectName(QStringLiteral("displayFrame"));
    m_displayFrame->setGeometry(96, 96, 129, 73);
    m_displayFrame->setRounded(true);
    m_displayFrame->setBorderWidth(2);
    m_knobTrack = new Line(p);
    m_knobTrack->setObjectName(QStringLiteral("knobTrack"));
    m_knobTrack->setLine(104, 135, 216, 135);
    m_knobTrack->setBorderColor(0x0080C0FF);
    m_knobTrackShadow = new Line(p);
    m_knobTrackShadow->setObjectName(QStringLiteral("knobTrackShadow"));
    m_knobTrackShadow->setLine(104, 136, 216, 136);
    m_knobTrackShadow->setBorderColor(0x000040C0);

    m_titleLabel =
        text(QStringLiteral("titleLabel"), QStringLiteral("Kovra"), {136, 73, 49, 17}, left, times);
    m_dragLabel = placeLabel(new DragLabel(QString(), p), QStringLiteral("dragLabel"),
                             {136, 72, 49, 17}, left, times);
    m_minimiseLabel = click(QStringLiteral("minimiseLabel"), QStringLiteral("_"), {184, 72, 17, 17},
                            centre, times, &PlayerWindow::minimise);
    m_aboutLabel = click(QStringLiteral("aboutLabel"), QStringLiteral("?"), {200, 73, 17, 17},
                         centre, times, &PlayerWindow::showAbout);
    m_exitLabel = click(QStringLiteral("exitLabel"), QStringLiteral("X"), {216, 73, 17, 17}, centre,
                        times, &PlayerWindow::quit);
    m_versionLabel = click(QStringLiteral("versionLabel"), QStringLiteral("2.2b"), {214, 88, 17, 9},
                           right, Fonts::impact(5.25), &PlayerWindow::quitFromVersion);
    m_openLabel = click(QStringLiteral("openLabel"), QStringLiteral("Open"), {24, 88, 25, 17}, left,
                        times, &PlayerWindow::open);
    m_playLabel = click(QStringLiteral("playLabel"), QStringLiteral("Play"), {24, 104, 25, 17},
                        left, times, &PlayerWindow::play);
    m_stopLabel = click(QStringLiteral("stopLabel"), QStringLiteral("Stop"), {24, 120, 25, 17},
                        left, times, &PlayerWindow::stop);
    m_pauseLabel = click(QStringLiteral("pauseLabel"), QStringLiteral("Pause"), {24, 136, 25, 17},
                         left, times, &PlayerWindow::pause);
    m_resumeLabel = click(QStringLiteral("resumeLabel"), QStringLiteral("Resume"),
                          {24, 152, 35, 17}, left, times, &PlayerWindow::resume);
    m_loopLabel = click(QStringLiteral("loopLabel"), QStringLiteral("No Loop"), {24, 168, 43, 17},
                        left, times, &PlayerWindow::toggleLoop);
    m_tagsLabel = click(QStringLiteral("tagsLabel"), QStringLiteral("ID3 Tags"), {24, 184, 49, 17},
                        left, times, &PlayerWindow::showTags);
    m_volumeCaption = text(QStringLiteral("volumeCaption"), QStringLiteral("V O L U M E"),
                           {104, 112, 113, 17}, centre, timesBold);
    m_playTimeCaption = text(QStringLiteral("playTimeCaption"), QStringLiteral("P L A Y T I M E"),
                             {104, 136, 113, 17}, centre, timesBold);
    m_counterLabel = text(QStringLiteral("counterLabel"), QStringLiteral("0 / 0"),
                          {104, 151, 113, 17}, centre, Fonts::timesNewRoman(12, true));
    m_skinLabel = click(QStringLiteral("skinLabel"), QStringLiteral("Skin"), {176, 168, 49, 17},
                        right, times, &PlayerWindow::loadSkin);
    m_playlistLabel = click(QStringLiteral("playlistLabel"), QStringLiteral("Playlist Editor"),
                            {96, 176, 73, 17}, right, times, &PlayerWindow::showPlaylistEditor);
    m_statusLabel = text(QStringLiteral("statusLabel"), QStringLiteral("Status"),
                         {176, 184, 49, 17}, right, times);

    m_volumeBar = new QScrollBar(Qt::Horizontal, p);
    m_volumeBar->setObjectName(QStringLiteral("volumeBar"));
    m_volumeBar->setGeometry(104, 104, 113, 10);
    m_volumeBar->setRange(-50, -1);
    m_volumeBar->setSingleStep(1);
    m_volumeBar->setPageStep(1);
    m_volumeBar->setValue(-5);
    m_volumeBar->setFocusPolicy(Qt::WheelFocus);
    // Left arrow and wheel down turn the volume down, as on a slider (a
    // scroll bar's controls run the other way by default).
    m_volumeBar->setInvertedControls(false);
    // Home and Shift with an arrow seek, window-wide: the bar would take
    // them for its own ends and steps.
    auto *barEvents = new ScrollBarEvents(m_volumeBar, [](const QKeyEvent &key) {
        return key.key() == Qt::Key_Home ||
               ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
                (key.modifiers() & Qt::ShiftModifier));
    });
    connect(barEvents, &ScrollBarEvents::gotFocus, this, &PlayerWindow::onVolumeFocusIn);
    connect(barEvents, &ScrollBarEvents::lostFocus, this, &PlayerWindow::onVolumeFocusOut);
    connect(barEvents, &ScrollBarEvents::keyDown, this, &PlayerWindow::onVolumeKeyDown);
    connect(barEvents, &ScrollBarEvents::keyPress, this, &PlayerWindow::onVolumeKeyPress);
    connect(barEvents, &ScrollBarEvents::keyUp, this, &PlayerWindow::onVolumeKeyUp);
    connect(barEvents, &ScrollBarEvents::dragOver, this, &PlayerWindow::onVolumeDragOver);
    connect(barEvents, &ScrollBarEvents::dragDrop, this, &PlayerWindow::onVolumeDragDrop);
    // The window's own menu, not the bar's, on a right click or the Menu key.
    m_volumeBar->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_volumeBar, &QScrollBar::valueChanged, this, &PlayerWindow::onVolumeChange);
    connect(m_volumeBar, &QScrollBar::sliderMoved, this, &PlayerWindow::onVolumeScroll);

    // The knob shows nothing but its face colour (the Button role, which
    // skins restyle); disabled, so it takes no clicks or focus.
    m_positionKnob = new QPushButton(p);
    m_positionKnob->setObjectName(QStringLiteral("positionKnob"));
    m_positionKnob->setGeometry(98, 128, 8, 18);
    m_positionKnob->setFlat(true);
    m_positionKnob->setAutoFillBackground(true);
    QPalette knob = m_positionKnob->palette();
    knob.setColor(QPalette::Button, QColor::fromRgb(Colors::rgbFromColor(0x0000FFFF)));
    m_positionKnob->setPalette(knob);
    m_positionKnob->setEnabled(false);

    // Last, so that a start-up thread can have the image decoders ready.
    m_face->setPicture(builtInPicture());
}

void PlayerWindow::buildHiddenMembers() {
    m_counterBuffer =
        placeLabel(new QLabel(QStringLiteral("Time"), this), QStringLiteral("counterBuffer"),
                   {kHiddenLeft, 0, 60, 17}, Qt::AlignLeft, Fonts::timesNewRoman(8.25));
    m_counterBuffer->hide();
    m_fileSizeLabel =
        placeLabel(new QLabel(QStringLiteral("File Size"), this), QStringLiteral("fileSizeLabel"),
                   {kHiddenLeft, 20, 60, 17}, Qt::AlignLeft, Fonts::timesNewRoman(8.25));
    m_fileSizeLabel->hide();
    txtTitle = hiddenField(this, QStringLiteral("txtTitle"), QStringLiteral("Text4"), 40);
    txtArtist = hiddenField(this, QStringLiteral("txtArtist"), QStringLiteral("Text3"), 60);
    txtAlbum = hiddenField(this, QStringLiteral("txtAlbum"), QStringLiteral("Text1"), 80);
    txtYear = hiddenField(this, QStringLiteral("txtYear"), QStringLiteral("Text2"), 100);
    txtComment = hiddenField(this, QStringLiteral("txtComment"), QStringLiteral("Text1"), 120);
    txtGenreCode = hiddenField(this, QStringLiteral("txtGenreCode"), QStringLiteral("Text1"), 140);
    // A list that never gets entries, so no index but -1 can be selected;
    // with none selected it shows its name.
    m_genreList = new QComboBox(this);
    m_genreList->setObjectName(QStringLiteral("genreList"));
    m_genreList->setPlaceholderText(QStringLiteral("Combo1"));
    m_genreList->setGeometry(kHiddenLeft, 160, 60, 20);
    m_genreList->hide();
    m_skinBuffer = new QPlainTextEdit(this);
    m_skinBuffer->setObjectName(QStringLiteral("skinBuffer"));
    m_skinBuffer->setGeometry(kHiddenLeft, 180, 60, 40);
    m_skinBuffer->hide();
}

void PlayerWindow::startTimers() {
    auto timer = [this](const QString &name, int ms, void (PlayerWindow::*slot)()) {
        auto *t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, slot);
        t->start();
        return t;
    };
    m_positionTimer = timer(QStringLiteral("positionTimer"), 35, &PlayerWindow::onPositionTick);
    m_statusTimer = timer(QStringLiteral("statusTimer"), 200, &PlayerWindow::onStatusTick);
    m_tagTimer = timer(QStringLiteral("tagTimer"), 650, &PlayerWindow::onTagTick);
}

void PlayerWindow::takeFirstShape() {
    // The picture box already holds its picture at its own size; the
    // window takes that size and the picture's outline.
    resize(m_face->size());
    applyRegion();
    sendVolume();
}

QString PlayerWindow::currentFile() const {
    return m_openDialog->FileName();
}

void PlayerWindow::setSkinPicture(const QImage &picture) {
    m_face->setPicture(picture);
    resize(m_face->size());
    applyRegion();
}

void PlayerWindow::applyRegion() {
    WindowShape::apply(this, RegionFromPicture(m_face->picture()));
    update();
}

void PlayerWindow::sendVolume() {
    m_mediaPlayer->setVolume(m_volumeBar->value() * 100);
}

PlayerWindow::ShownTag PlayerWindow::shownTag() const {
    return {txtTitle->text(), txtArtist->text(), txtAlbum->text()};
}

const SongInfo &PlayerWindow::songInfo() const {
    static const SongInfo untagged;
    return m_songInfo->path() == currentFile() ? m_songInfo->info() : untagged;
}

QString PlayerWindow::coverFile() const {
    return m_songInfo->path() == currentFile() ? m_songInfo->coverFile() : QString();
}

int PlayerWindow::volume() const {
    return m_volumeBar->value();
}

void PlayerWindow::stepVolume(int steps) {
    // As the bar's own arrow buttons: each step sends the volume through
    // the bar's change event, and the bar stops at its ends.
    const auto action =
        steps < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i)
        m_volumeBar->triggerAction(action);
}

QWidget *PlayerWindow::statusDisplay() const {
    return m_statusLabel;
}

QWidget *PlayerWindow::counterDisplay() const {
    return m_counterLabel;
}

void PlayerWindow::startPlayback() {
    m_mediaPlayer->play();
}

void PlayerWindow::openFile(const QString &path) {
    m_openDialog->setFileName(path);
    if (!m_mediaPlayer->setFileName(m_openDialog->FileName()))
        return;
    startPlayback();
}

void PlayerWindow::open() {
    m_openDialog->setFilter(kOpenFilter);
    if (!m_openDialog->ShowOpen())
        return;
    // A cancelled dialog keeps its old name, which is handed over again.
    if (!m_mediaPlayer->setFileName(m_openDialog->FileName()))
        return;
    startPlayback();
}

void PlayerWindow::play() {
    startPlayback();
}
void PlayerWindow::resume() {
    startPlayback();
}
void PlayerWindow::pause() {
    m_mediaPlayer->pause();
}

void PlayerWindow::stop() {
    if (!m_mediaPlayer->stop())
        return;
    m_mediaPlayer->setPosition(0.0);
}

void PlayerWindow::toggleLoop() {
    // The caption names the mode in force.
    if (m_loopLabel->text() == QLatin1String("No Loop")) {
        m_mediaPlayer->setPlayCount(kLoopForever);
        m_loopLabel->setText(QStringLiteral("Loop"));
    } else if (m_loopLabel->text() == QLatin1String("Loop")) {
        m_mediaPlayer->setPlayCount(1);
        m_loopLabel->setText(QStringLiteral("No Loop"));
    } else {
        return;
    }
    emit loopChanged(looping());
}

bool PlayerWindow::looping() const {
    return m_loopLabel->text() == QLatin1String("Loop");
}

bool PlayerWindow::seekTo(double seconds) {
    if (!std::isfinite(seconds) || !m_mediaPlayer->canSeek())
        return false;
    const std::optional<double> duration = m_mediaPlayer->duration();
    if (!duration || !(*duration > 0))
        return false;
    if (!m_mediaPlayer->setPosition(std::clamp(seconds, 0.0, *duration)))
        return false;
    emit seeked();
    return true;
}

void PlayerWindow::nextEntry() {
    stepEntry(&MediaPlayer::next);
}

void PlayerWindow::previousEntry() {
    stepEntry(&MediaPlayer::previous);
}

void PlayerWindow::stepEntry(bool (MediaPlayer::*step)()) {
    const bool playing = m_mediaPlayer->playState() == MediaPlayer::Playing;
    if (!((*m_mediaPlayer).*step)())
        return;
    if (playing)
        startPlayback();
}

QMenu *PlayerWindow::contextMenu() {
    QMenu *menu = PlayerMenu::create(PlayerMenu::itemsOf(*this), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void PlayerWindow::contextMenuEvent(QContextMenuEvent *event) {
    contextMenu()->popup(event->globalPos());
    event->accept();
}

void PlayerWindow::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    emit moved(pos());
}

void PlayerWindow::minimise() {
    showMinimized();
}

void PlayerWindow::showAbout() {
    m_bindings.messageBox().show(kAboutText, kAboutTitle);
}

void PlayerWindow::quit() {
    endProgram();
}
void PlayerWindow::quitFromVersion() {
    endProgram();
}

void PlayerWindow::endProgram() {
    m_positionTimer->stop();
    m_statusTimer->stop();
    m_tagTimer->stop();
    m_mediaPlayer->stop();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void PlayerWindow::showTags() {
    tags().showTags();
}

TagWindow *PlayerWindow::tagWindow(bool create) {
    if (!m_tagWindow && create)
        m_tagWindow =
            new TagWindow([this] { return currentFile(); }, m_bindings.messageBox(), this);
    return m_tagWindow;
}

CurrentSongTags &PlayerWindow::tags() {
    if (!m_tags)
        m_tags = std::make_unique<CurrentSongTags>(
            CurrentSongTags::Fields{txtTitle, txtArtist, txtAlbum, txtYear, txtComment,
                                    txtGenreCode, m_genreList},
            [this] { return currentFile(); }, m_bindings.messageBox(),
            [this] { tagWindow()->show(); });
    return *m_tags;
}

PlaylistEditor *PlayerWindow::playlistEditor(bool create) {
    if (!m_playlistEditor && create)
        m_playlistEditor = new PlaylistEditor(m_bindings, this);
    return m_playlistEditor;
}

// Shows the playlist editor, modeless; a shown one stays as it is.
void PlayerWindow::showPlaylistEditor() {
    playlistEditor()->show();
}
void PlayerWindow::loadSkin() {
    if (SkinLoader::load(skinTarget()))
        emit skinLoaded(m_skinDialog->FileName());
}

bool PlayerWindow::loadSkinFile(const QString &path) {
    if (!SkinLoader::loadFile(skinTarget(), path, SkinLoader::Apply::WholeOrNothing))
        return false;
    emit skinLoaded(path);
    return true;
}

QWidget *PlayerWindow::skinPart(SkinPart part) const {
    switch (part) {
    case SkinPart::OpenLabel:
        return m_openLabel;
    case SkinPart::PauseLabel:
        return m_pauseLabel;
    case SkinPart::ResumeLabel:
        return m_resumeLabel;
    case SkinPart::PlayLabel:
        return m_playLabel;
    case SkinPart::StopLabel:
        return m_stopLabel;
    case SkinPart::VersionLabel:
        return m_versionLabel;
    case SkinPart::CounterBuffer:
        return m_counterBuffer;
    case SkinPart::LoopLabel:
        return m_loopLabel;
    case SkinPart::StatusLabel:
        return m_statusLabel;
    case SkinPart::PlayTimeCaption:
        return m_playTimeCaption;
    case SkinPart::ExitLabel:
        return m_exitLabel;
    case SkinPart::VolumeCaption:
        return m_volumeCaption;
    case SkinPart::FileSizeLabel:
        return m_fileSizeLabel;
    case SkinPart::TagsLabel:
        return m_tagsLabel;
    case SkinPart::TitleLabel:
        return m_titleLabel;
    case SkinPart::CounterLabel:
        return m_counterLabel;
    case SkinPart::MinimiseLabel:
        return m_minimiseLabel;
    case SkinPart::PlaylistLabel:
        return m_playlistLabel;
    case SkinPart::SkinLabel:
        return m_skinLabel;
    case SkinPart::AboutLabel:
        return m_aboutLabel;
    case SkinPart::DragLabel:
        return m_dragLabel;
    case SkinPart::PositionKnob:
        return m_positionKnob;
    case SkinPart::KnobTrack:
        return m_knobTrack;
    case SkinPart::KnobTrackShadow:
        return m_knobTrackShadow;
    case SkinPart::DisplayFrame:
        return m_displayFrame;
    default:
        return nullptr;
    }
}

SkinLoader::Target PlayerWindow::skinTarget() {
    return {*m_skinDialog, [this] { m_skinBuffer->clear(); },
            [this](SkinLoader::Window w) -> SkinnedWindow * {
                switch (w) {
                case SkinLoader::Window::Player:
                    return this;
                case SkinLoader::Window::Tags:
                    return tagWindow();
                case SkinLoader::Window::Playlist:
                    return playlistEditor();
                }
                return nullptr;
            },
            [this](const QImage &picture) { setSkinPicture(picture); }};
}

void PlayerWindow::onVolumeChange() {
    sendVolume();
    emit volumeChanged(m_volumeBar->value());
}
void PlayerWindow::onVolumeScroll() {
    sendVolume();
}
void PlayerWindow::onVolumeFocusIn() {
    sendVolume();
}
void PlayerWindow::onVolumeFocusOut() {
    sendVolume();
}
void PlayerWindow::onVolumeKeyDown() {
    sendVolume();
}
void PlayerWindow::onVolumeKeyPress() {
    sendVolume();
}
void PlayerWindow::onVolumeKeyUp() {
    sendVolume();
}
void PlayerWindow::onVolumeDragDrop() {
    sendVolume();
}
void PlayerWindow::onVolumeDragOver() {
    sendVolume();
}

void PlayerWindow::onPositionTick() {
    const std::optional<double> position = m_mediaPlayer->position();
    if (!position)
        return;
    const std::optional<qint64> p = PlaybackMonitor::wholeSeconds(*position);
    if (!p)
        return;
    const std::optional<double> duration = m_mediaPlayer->duration();
    if (!duration)
        return;
    const std::optional<qint64> d = PlaybackMonitor::wholeSeconds(*duration);
    if (!d)
        return;
    const float w = static_cast<float>(m_knobTrack->x2() - m_knobTrack->x1());
    const std::optional<float> left = PlaybackMonitor::knobLeft(w, *p, *d);
    if (!left)
        return;
    m_knobLeft = *left;
    // Far off the track the knob is out of sight anyway; keep it within
    // what a widget position can hold.
    const float shown = std::isfinite(*left) ? std::clamp(*left, -1.0e6f, 1.0e6f) : 1.0e6f;
    // A knob held by the mouse stays under it.
    if (!m_knobSeek->held())
        m_positionKnob->move(qRound(shown), m_positionKnob->y());
    m_counterBuffer->setText(PlaybackMonitor::counterText(*p, *d));
    m_counterLabel->setText(m_counterBuffer->text());
}

void PlayerWindow::onStatusTick() {
    const std::optional<qint32> state = m_mediaPlayer->playState();
    if (!state)
        return; // no state to show: everything stays as it is
    const auto status = PlaybackMonitor::status(
        *state, currentFile(),
        {txtArtist->text(), txtTitle->text(), txtYear->text(), tags().hasId3v1Tag()}, songInfo());
    if (!status)
        return;
    m_statusLabel->setText(status->text);
    setWindowTitle(status->caption);
}

void PlayerWindow::onTagTick() {
    tags().tick();
    // The rich tags are read only when the file changed, not at every tick.
    const QString file = currentFile();
    m_songInfo->update(AudioKinds::carriesRichTags(file) ? file : QString());
}

} // namespace kovra
