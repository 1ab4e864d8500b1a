#include "playerwindowcontrol.h"

#include "form1.h"
#include "streamaddress.h"
#include "soundsettings.h"

namespace kovra {

PlayerWindowControl::PlayerWindowControl(Form1 &form) : m_form(form) {
    m_seeked = QObject::connect(&form, &Form1::seeked, [this] {
        if (m_seekListener)
            m_seekListener();
    });
}

PlayerWindowControl::~PlayerWindowControl() {
    QObject::disconnect(m_seeked);
}

PlayerDesktop::Window PlayerWindowControl::desktopWindow() const {
    return {&m_form, m_form.statusDisplay(), m_form.counterDisplay(), m_form.statusTimer(),
            &m_form.mp3p()};
}

std::optional<PlayState> PlayerWindowControl::playState() {
    return m_form.mp3p().playState();
}

MediaControl::Track PlayerWindowControl::track() {
    // The song heard, with its own tags: a playlist's entry names itself.
    const NowPlaying::Song song = m_form.nowPlaying();
    Track track;
    track.file = song.file;
    if (track.file.isEmpty())
        return track;
    if (m_form.playingStream()) {
        const MediaPlayer::StreamTags tags = m_form.mp3p().streamTags();
        const StreamAddress::SongName name = StreamAddress::split(tags.title);
        track.title = name.title;
        track.artist = name.artist;
        track.album = tags.station;
        return track;
    }
    track.title = song.title;
    track.artist = song.artist;
    track.album = song.album;
    track.trackNumber = song.track;
    track.coverFile = song.coverFile;
    // The decoder's length: what the container states is only roughly right.
    track.length = m_form.mp3p().duration();
    return track;
}

QString PlayerWindowControl::playlistEntry() {
    const QString entry = m_form.mp3p().currentEntry();
    return entry == m_form.currentFile() ? QString() : entry;
}

std::optional<double> PlayerWindowControl::position() {
    return m_form.mp3p().position();
}

int PlayerWindowControl::volume() {
    return m_form.volume();
}

bool PlayerWindowControl::looping() {
    return m_form.looping();
}

bool PlayerWindowControl::canSeek() {
    return m_form.mp3p().canSeek();
}

bool PlayerWindowControl::canGoNext() {
    return m_form.mp3p().hasNext();
}

bool PlayerWindowControl::canGoPrevious() {
    return m_form.mp3p().hasPrevious();
}

void PlayerWindowControl::seekTo(double seconds) {
    m_form.seekTo(seconds);
}

void PlayerWindowControl::next() {
    m_form.nextEntry();
}

void PlayerWindowControl::previous() {
    m_form.previousEntry();
}

void PlayerWindowControl::setSeekListener(SeekListener listener) {
    m_seekListener = std::move(listener);
}

void PlayerWindowControl::open() {
    m_form.Label1_Click();
}

void PlayerWindowControl::openFile(const QString &path) {
    m_form.openFile(path);
}

void PlayerWindowControl::play() {
    m_form.Label4_Click();
}

void PlayerWindowControl::pause() {
    m_form.Label2_Click();
}

void PlayerWindowControl::stop() {
    m_form.Label5_Click();
}

void PlayerWindowControl::toggleLoop() {
    m_form.Label8_Click();
}

bool PlayerWindowControl::shuffle() {
    return m_form.sound().choice().shuffle;
}

void PlayerWindowControl::setShuffle(bool shuffle) {
    m_form.sound().setShuffle(shuffle);
}

bool PlayerWindowControl::repeatPlaylist() {
    return m_form.sound().choice().repeatPlaylist;
}

void PlayerWindowControl::setRepeatPlaylist(bool repeat) {
    m_form.sound().setRepeatPlaylist(repeat);
}

void PlayerWindowControl::stepVolume(int steps) {
    m_form.stepVolume(steps);
}

void PlayerWindowControl::raise() {
    if (m_form.isMinimized())
        m_form.showNormal();
    m_form.raise();
    m_form.activateWindow();
}

void PlayerWindowControl::quit() {
    m_form.Label11_Click();
}

} // namespace kovra
