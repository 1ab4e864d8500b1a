#include "playerwindow.h"

#include "audiokinds.h"
#include "clicklabel.h"
#include "currentsongtags.h"
#include "equalizerwindow.h"
#include "knobseek.h"
#include "line.h"
#include "openlocationdialog.h"
#include "picturebox.h"
#include "playbackmonitor.h"
#include "playerwindowcommands.h"
#include "playlisteditor.h"
#include "ratiowatch.h"
#include "regionfrompicture.h"
#include "shape.h"
#include "shownchildrenaccessible.h"
#include "skinloader.h"
#include "slideraccessible.h"
#include "songinfocache.h"
#include "soundsettings.h"
#include "spokenvalues.h"
#include "streamaddress.h"
#include "tagwindow.h"
#include "version.h"
#include "windowshape.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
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
      m_songInfo(std::make_unique<SongInfoCache>(bindings.songInfoReader())),
      m_nowPlaying(std::make_unique<NowPlaying>(bindings.songInfoReader())) {
    setObjectName(QStringLiteral("PlayerWindow"));
    setWindowTitle(QStringLiteral("Kovra "));
    // Cut-away pixels are painted transparent: that shapes the window where a
    // mask alone does not (Wayland).
    setAttribute(Qt::WA_TranslucentBackground);
    m_openDialog->setDialogTitle(QStringLiteral("Open Music File..."));
    m_skinDialog->setFilter(QStringLiteral("Kovra Skin Files|*.kvs"));
    m_sound = new SoundSettings(*m_mediaPlayer, this);
    PlayerWindowCommands::add(*this, *m_commands);
    connectParts();
    m_knobSeek = new KnobSeek(
        {m_face.face, m_face.positionKnob, m_face.knobTrack},
        {[this] { return m_mediaPlayer->canSeek(); }, [this] { return m_mediaPlayer->duration(); },
         [this](double seconds) { seekTo(seconds); }, [this] { return m_mediaPlayer->position(); }},
        this);
    m_face.orderTabs();
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    // A stream that cannot be reached, or is lost while it plays, says so;
    // a file that fails stops silently, as it always did.
    connect(m_mediaPlayer.get(), &MediaPlayer::openFailed, this, &PlayerWindow::streamFailed);
    // The picture box already holds its picture at its own size; the
    // window takes that size and the picture's outline.
    WindowShape::resize(this, m_face.face->size());
    applyRegion();
    new RatioWatch(this, [this] { applyRegion(); });
    onVolumeEvent();
    startTimers();
}

PlayerWindow::~PlayerWindow() {
    // The bar's focus events send the volume: let go of the focus while the
    // media player is still there, not as the window closes after it.
    m_face.volumeBar->clearFocus();
}

bool PlayerWindow::playingStream() const {
    // The address itself, or a playlist's entry.
    return StreamAddress::isStream(currentFile()) ||
           StreamAddress::isStream(m_mediaPlayer->currentEntry());
}

void PlayerWindow::openLocation() {
    auto *dialog = new OpenLocationDialog(m_recentAddresses, m_face.knobTrack->borderColor(),
                                          m_face.knobTrackShadow->borderColor(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QString address = dialog->address();
        m_recentAddresses = OpenLocationDialog::remembered(m_recentAddresses, address);
        openFile(address);
    });
    dialog->open();
}

void PlayerWindow::streamFailed(const QString &address, const QString &reason) {
    if (!StreamAddress::isStream(address))
        return;
    m_bindings.messageBox().show(QStringLiteral("Cannot play \"%1\": %2.").arg(address, reason));
}

// The tag window holds the skin's colours once a skin has restyled it.
void PlayerWindow::colourEqualizer() {
    const TagWindow *tags = tagWindow(false);
    const auto *frame =
        tags ? qobject_cast<const Shape *>(tags->skinPart(SkinPart::Frame)) : nullptr;
    m_equalizer->setColors(frame ? frame->borderColor() : 0x00C00000,
                           frame ? frame->fillColor() : 0x00FF8080);
}

EqualizerWindow *PlayerWindow::showEqualizer() {
    if (!m_equalizer) {
        m_equalizer = new EqualizerWindow(*m_sound, this);
        m_equalizer->setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &PlayerWindow::skinLoaded, m_equalizer, [this] { colourEqualizer(); });
    }
    colourEqualizer();
    m_equalizer->show();
    m_equalizer->raise();
    m_equalizer->activateWindow();
    return m_equalizer;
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

const SongInfo &PlayerWindow::songInfo() const {
    static const SongInfo untagged;
    return m_songInfo->path() == currentFile() ? m_songInfo->info() : untagged;
}

NowPlaying::Song PlayerWindow::nowPlaying() const {
    NowPlaying::OpenFile open{currentFile(), &songInfo(), coverFile(), std::nullopt};
    // The song tag is that of the file the tick last read, or empty before
    // any: only a tag found in this very file.
    if (m_tags && m_tags->hasId3v1Tag() && m_tags->tickedFile() == open.file &&
        !open.file.isEmpty())
        open.id3v1 =
            NowPlaying::Song{{}, m_songTag.title, m_songTag.artist, m_songTag.album, 0, {}};
    return m_nowPlaying->song(open, m_mediaPlayer->currentEntry());
}

QString PlayerWindow::coverFile() const {
    return m_songInfo->path() == currentFile() ? m_songInfo->coverFile() : QString();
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

void PlayerWindow::quit() {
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

CurrentSongTags &PlayerWindow::tags() {
    if (!m_tags)
        m_tags = std::make_unique<CurrentSongTags>(
            m_songTag, [this] { return currentFile(); }, m_bindings.messageBox(),
            [this] { m_side.showTagWindow(); });
    return *m_tags;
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
    const float track = static_cast<float>(m_face.knobTrack->x2() - m_face.knobTrack->x1());
    const std::optional<double> duration = m_mediaPlayer->duration();
    const std::optional<PlaybackMonitor::KnobPlace> place =
        !duration && playingStream()
            ? PlaybackMonitor::streamKnobPlace(m_mediaPlayer->position())
            : PlaybackMonitor::knobPlace(m_mediaPlayer->position(), duration, track);
    if (!place)
        return;
    m_knobLeft = place->left;
    // A knob held by the mouse stays under it.
    if (!m_knobSeek->held())
        m_face.positionKnob->move(place->shownLeft, m_face.positionKnob->y());
    m_face.counterBuffer->setText(place->counter);
    m_face.counterLabel->setText(m_face.counterBuffer->text());
}

void PlayerWindow::onStatusTick() {
    // The window has no title bar: its face names the song being heard. A
    // tooltip already showing follows the song and its time.
    const auto showToolTip = [this](const QString &text) {
        if (text == toolTip())
            return;
        setToolTip(text);
        if (QToolTip::isVisible() && underMouse())
            QToolTip::showText(QCursor::pos(), text, this);
    };
    const std::optional<PlayState> state = m_mediaPlayer->playState();
    if (state && playingStream()) {
        const MediaPlayer::StreamTags tags = m_mediaPlayer->streamTags();
        if (const auto status =
                PlaybackMonitor::streamStatus(qint32(*state), tags.title, tags.station)) {
            m_face.statusLabel->setText(status->text);
            setWindowTitle(status->caption);
            showToolTip(status->caption);
        }
        return;
    }
    showToolTip(NowPlaying::asRichText(
        NowPlaying::toolTip(nowPlaying(), m_mediaPlayer->position(), m_mediaPlayer->duration())));
    if (!state)
        return; // no state to show: everything stays as it is
    const auto status = PlaybackMonitor::status(
        qint32(*state), currentFile(),
        {m_songTag.artist, m_songTag.title, m_songTag.year, tags().hasId3v1Tag()}, songInfo());
    if (!status)
        return;
    // The knob tells a screen reader where the song is at each change of
    // state, not at every tick.
    const bool changed = m_face.statusLabel->text() != status->text;
    m_face.statusLabel->setText(status->text);
    if (changed)
        SliderAccessible::changed(m_face.positionKnob);
    setWindowTitle(status->caption);
    // The caption is not shown (no title bar): a screen reader gets the
    // song it names as the window's description.
    if (accessibleDescription() != status->caption)
        setAccessibleDescription(status->caption);
}

void PlayerWindow::onTagTick() {
    tags().tick();
    // The rich tags are read only when the file changed, not at every tick.
    const QString file = currentFile();
    m_songInfo->update(
        AudioKinds::carriesRichTags(file) && !StreamAddress::isStream(file) ? file : QString());
    m_nowPlaying->followEntry(m_mediaPlayer->currentEntry(), file);
}

} // namespace kovra
