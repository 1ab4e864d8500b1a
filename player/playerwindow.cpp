#include "playerwindow.h"

#include "audiokinds.h"
#include "clicklabel.h"
#include "knobseek.h"
#include "line.h"
#include "notificationaccessible.h"
#include "nowplaying.h"
#include "openlocationdialog.h"
#include "picturebox.h"
#include "playerstatus.h"
#include "playerwindowcommands.h"
#include "ratiowatch.h"
#include "regionfrompicture.h"
#include "shownchildrenaccessible.h"
#include "slideraccessible.h"
#include "soundsettings.h"
#include "spokenvalues.h"
#include "streamaddress.h"
#include "version.h"
#include "windowshape.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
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
const QString kAboutText = QStringLiteral(
    "Kovra: a small skinnable audio player, version " KOVRA_VERSION ", made with Qt and "
    "GStreamer.\r\n\r\nGreetings to everyone who still draws their own skins!");
constexpr qint32 kLoopForever = PlayCount::Forever;

} // namespace

PlayerWindow::PlayerWindow(Bindings &bindings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_bindings(bindings),
      m_mediaPlayer(bindings.newMediaPlayer()), m_openDialog(bindings.newOpenDialog(this)),
      m_skinDialog(bindings.newSkinDialog(this)), m_commands(new PlayerCommands(this)),
      m_face(this), m_skin(*this), m_side(*this),
      m_song({[this] { return currentFile(); }, [this] { return m_mediaPlayer->currentEntry(); },
              [this] { m_side.showTagWindow(); }},
             bindings.songInfoReader(), bindings.messageBox()) {
    setObjectName(QStringLiteral("PlayerWindow"));
    setWindowTitle(QStringLiteral("Kovra "));
    // Cut-away pixels are painted transparent: that shapes the window where a
    // mask alone does not (Wayland).
    setAttribute(Qt::WA_TranslucentBackground);
    m_openDialog->setDialogTitle(QStringLiteral("Open Music File..."));
    m_skinDialog->setFilter(QStringLiteral("Kovra Skin Files|*.kvs"));
    m_sound = new SoundSettings(*m_mediaPlayer, this);
    PlayerWindowCommands::add(*this, *m_commands);
    m_commands->takeKeysOf(this);
    connectParts();
    m_knobSeek = new KnobSeek(
        {m_face.face, m_face.positionKnob, m_face.knobTrack},
        {[this] { return m_mediaPlayer->canSeek(); }, [this] { return m_mediaPlayer->duration(); },
         [this](double seconds) { seekTo(seconds); }, [this] { return m_mediaPlayer->position(); }},
        this);
    m_status = std::make_unique<PlayerStatus>(*this, m_face, *m_knobSeek);
    m_face.orderTabs();
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    // A stream that cannot be reached, or is lost while it plays, says so;
    // a file that fails stops silently, as it always did.
    connect(m_mediaPlayer.get(), &MediaPlayer::openFailed, this, &PlayerWindow::streamFailed);
    // The window takes the picture box's size and its picture's outline.
    WindowShape::resize(this, m_face.face->size());
    applyRegion();
    new RatioWatch(this, [this] { applyRegion(); });
    onVolumeEvent();
    startTimers();
}

PlayerWindow::~PlayerWindow() {
    // The bar's focus events send the volume: let go while the player lives.
    m_face.volumeBar->clearFocus();
}

bool PlayerWindow::playingStream() const {
    // The address itself, or a playlist's entry.
    return StreamAddress::isStream(currentFile()) ||
           StreamAddress::isStream(m_mediaPlayer->currentEntry());
}

void PlayerWindow::openLocation() {
    OpenLocationDialog::ask(m_recentAddresses, m_face.knobTrack->borderColor(),
                            m_face.knobTrackShadow->borderColor(), this,
                            [this](const QString &address) { openFile(address); });
}

void PlayerWindow::streamFailed(const QString &address, const QString &reason) {
    if (!StreamAddress::isStream(address))
        return;
    m_bindings.messageBox().show(QStringLiteral("Cannot play \"%1\": %2.").arg(address, reason));
}

EqualizerWindow *PlayerWindow::showEqualizer() {
    return m_side.showEqualizer();
}

void PlayerWindow::connectParts() {
    m_face.connectCommands(*m_commands);

    m_face.onVolumeEvent(this, [this] { onVolumeEvent(); });
    connect(m_face.volumeBar, &QScrollBar::valueChanged, this, &PlayerWindow::volumeChanged);
    m_face.describeSliders({[this] { return m_mediaPlayer->position(); },
                            [this] { return m_mediaPlayer->duration(); },
                            [this](double seconds) { seekTo(seconds); }});
    // The knob follows the song at every tick; a screen reader hears of it
    // when it is moved, not forty times a second.
    connect(this, &PlayerWindow::seeked, this,
            [this] { SliderAccessible::changed(m_face.positionKnob); });
    // The status text is what the player is doing: a screen reader is told
    // of it, with the song and where it is, at its changes and on request.
    NotificationAccessible::describe(m_face.statusLabel, [this] {
        const QString song = NowPlaying::name(m_song.song());
        const QString where =
            SpokenValues::position(m_mediaPlayer->position(), m_mediaPlayer->duration());
        return song.isEmpty() ? where : song + QStringLiteral(", ") + where;
    });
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

QString PlayerWindow::currentFile() const {
    return m_openDialog->FileName();
}

void PlayerWindow::setSkinPicture(const QImage &picture) {
    m_face.face->setPicture(picture);
    WindowShape::resize(this, m_face.face->size());
    applyRegion();
}

void PlayerWindow::applyRegion() {
    WindowShape::applyScaled(this, OutlineOfPicture(m_face.face->picture()),
                             m_face.face->deviceOutline(devicePixelRatioF()));
    update();
}

void PlayerWindow::onVolumeEvent() {
    m_mediaPlayer->setVolume(m_face.volumeBar->value() * 100);
}

float PlayerWindow::knobLeft() const {
    return m_status->knobLeft();
}

int PlayerWindow::volume() const {
    return m_face.volumeBar->value();
}

void PlayerWindow::stepVolume(int steps) {
    // As the bar's own arrow buttons: each step sends the volume through
    // the bar's change event, and the bar stops at its ends.
    const auto action =
        steps < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i)
        m_face.volumeBar->triggerAction(action);
}

void PlayerWindow::startPlayback() {
    m_mediaPlayer->play();
}

void PlayerWindow::openFile(const QString &path) {
    m_openDialog->setFileName(path);
    m_mediaPlayer->setFileName(m_openDialog->FileName(), [this](bool opened) {
        if (opened)
            startPlayback();
    });
}

void PlayerWindow::open() {
    m_openDialog->setFilter(kOpenFilter);
    if (!m_openDialog->ShowOpen())
        return;
    // A cancelled dialog keeps its old name, which is handed over again.
    m_mediaPlayer->setFileName(m_openDialog->FileName(), [this](bool opened) {
        if (opened)
            startPlayback();
    });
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
    m_mediaPlayer->stop([this](bool stopped) {
        if (stopped)
            m_mediaPlayer->setPosition(0.0);
    });
}

void PlayerWindow::toggleLoop() {
    // The caption names the mode in force.
    QLabel *label = m_face.loopLabel;
    if (label->text() == QLatin1String("No Loop")) {
        m_mediaPlayer->setPlayCount(kLoopForever);
        label->setText(QStringLiteral("Loop"));
    } else if (label->text() == QLatin1String("Loop")) {
        m_mediaPlayer->setPlayCount(1);
        label->setText(QStringLiteral("No Loop"));
    } else {
        return;
    }
    emit loopChanged(looping());
}

bool PlayerWindow::looping() const {
    return m_face.loopLabel->text() == QLatin1String("Loop");
}

bool PlayerWindow::seekTo(double seconds) {
    if (!std::isfinite(seconds) || !m_mediaPlayer->canSeek())
        return false;
    const std::optional<double> duration = m_mediaPlayer->duration();
    if (!duration || !(*duration > 0))
        return false;
    // The knob and the desktop hear of the seek once it is carried out.
    m_mediaPlayer->setPosition(std::clamp(seconds, 0.0, *duration), [this](bool sought) {
        if (sought)
            emit seeked();
    });
    return true;
}

void PlayerWindow::nextEntry() {
    stepEntry(&MediaPlayer::next);
}

void PlayerWindow::previousEntry() {
    stepEntry(&MediaPlayer::previous);
}

void PlayerWindow::stepEntry(void (MediaPlayer::*step)(MediaPlayer::Outcome)) {
    const bool playing = m_mediaPlayer->playState() == PlayState::Playing;
    ((*m_mediaPlayer).*step)([this, playing](bool stepped) {
        if (stepped && playing)
            startPlayback();
    });
}

QMenu *PlayerWindow::contextMenu() {
    QMenu *menu = m_commands->createMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void PlayerWindow::keyPressEvent(QKeyEvent *event) {
    // Escape leaves a control for the volume bar, where the window's keys
    // all work again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_face.volumeBar->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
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

void PlayerWindow::tellStatus() {
    NotificationAccessible::announce(m_face.statusLabel);
}

void PlayerWindow::quit() {
    m_positionTimer->stop();
    m_statusTimer->stop();
    m_tagTimer->stop();
    m_mediaPlayer->stop();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void PlayerWindow::showTags() {
    m_song.showTags();
}

void PlayerWindow::showPlaylistEditor() {
    m_side.showPlaylistEditor();
}

void PlayerWindow::loadSkin() {
    if (const std::optional<QString> file = m_skin.loadChosen())
        emit skinLoaded(*file);
}

bool PlayerWindow::loadSkinFile(const QString &path) {
    if (!m_skin.loadFile(path))
        return false;
    emit skinLoaded(path);
    return true;
}

void PlayerWindow::restoreBuiltInSkin() {
    m_skin.restoreBuiltIn(builtInPicture());
    emit builtInSkinRestored();
}

void PlayerWindow::onPositionTick() {
    m_status->positionTick();
}

void PlayerWindow::onStatusTick() {
    m_status->statusTick();
}

void PlayerWindow::onTagTick() {
    m_song.tick();
}

} // namespace kovra
