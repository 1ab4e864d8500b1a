/*
 * Answers the desktop's questions from the player window's live state and turns its commands into
 * calls on that window. Nothing about the song is cached: a query reads the window, its sound
 * settings or its player at the moment of the call. News runs the other way through two listeners,
 * one for seeks and one for changes the player reports itself.
 */
#include "playerwindowcontrol.h"

#include "playerwindow.h"
#include "soundsettings.h"
#include "streamaddress.h"

#include <cstdlib>

namespace kovra {

PlayerWindowControl::PlayerWindowControl(PlayerWindow &form) : m_form(form) {
    // These connections name no receiver object, so Qt would not end them with this control; their
    // handles are kept for the destructor.
    m_connections << QObject::connect(&form, &PlayerWindow::seeked, [this] {
        if (m_seekListener)
            m_seekListener();
    });
    // What the player tells of on its own; the loop mode and the volume
    // change only by a command, and the desktop's snapshot follows those.
    const auto changed = [this] {
        // Looked up at each signal, so a listener may be set after construction, replaced, or left
        // empty.
        if (m_changeListener)
            m_changeListener();
    };
    MediaPlayer *player = &form.mediaPlayer();
    m_connections << QObject::connect(player, &MediaPlayer::stateChanged, changed)
                  << QObject::connect(player, &MediaPlayer::entryChanged, changed)
                  << QObject::connect(player, &MediaPlayer::lengthKnown, changed)
                  << QObject::connect(player, &MediaPlayer::seekableChanged, changed)
                  << QObject::connect(player, &MediaPlayer::streamTagsChanged, changed);
}

PlayerWindowControl::~PlayerWindowControl() {
    // Without this a later signal would run a lambda whose object is gone. If the window went
    // first, Qt has already ended the connections and disconnect() just returns false.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
}

PlayerDesktop::Window PlayerWindowControl::desktopWindow() const {
    return {&m_form, m_form.statusDisplay(), m_form.counterDisplay(), m_form.statusTimer()};
}

std::optional<PlayState> PlayerWindowControl::playState() {
    return m_form.mediaPlayer().playState();
}

MediaControl::Track PlayerWindowControl::track() {
    // The song heard, with its own tags: a playlist's entry names itself.
    const NowPlaying::Song song = m_form.nowPlaying();
    Track track;
    track.file = song.file;
    if (track.file.isEmpty())
        return track;
    // A stream's title is split into artist and title, and its station serves as the album;
    // trackNumber, coverFile and length keep Track's starting values.
    if (m_form.playingStream()) {
        const MediaPlayer::StreamTags tags = m_form.mediaPlayer().streamTags();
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
    track.length = m_form.mediaPlayer().duration();
    return track;
}

QString PlayerWindowControl::playlistEntry() {
    const QString entry = m_form.mediaPlayer().currentEntry();
    // An entry is named only when it differs from the current file: a.mp3 playing from list.m3u
    // gives a.mp3, while a.mp3 as both entry and current file gives an empty string.
    return entry == m_form.currentFile() ? QString() : entry;
}

std::optional<double> PlayerWindowControl::position() {
    return m_form.mediaPlayer().position();
}

int PlayerWindowControl::volume() {
    return m_form.volume();
}

bool PlayerWindowControl::looping() {
    return m_form.looping();
}

bool PlayerWindowControl::canSeek() {
    return m_form.mediaPlayer().canSeek();
}

bool PlayerWindowControl::canGoNext() {
    return m_form.mediaPlayer().hasNext();
}

bool PlayerWindowControl::canGoPrevious() {
    return m_form.mediaPlayer().hasPrevious();
}

void PlayerWindowControl::seekTo(double seconds) {
    m_form.seekTo(seconds);
}

void PlayerWindowControl::next() {
    m_form.commands().run(PlayerCommand::Next);
}

void PlayerWindowControl::previous() {
    m_form.commands().run(PlayerCommand::Previous);
}

void PlayerWindowControl::setSeekListener(SeekListener listener) {
    m_seekListener = std::move(listener);
}

void PlayerWindowControl::setChangeListener(ChangeListener listener) {
    m_changeListener = std::move(listener);
}

void PlayerWindowControl::open() {
    m_form.commands().run(PlayerCommand::Open);
}

void PlayerWindowControl::openFile(const QString &path) {
    // Called directly, since a registry entry runs without arguments and could not carry the path.
    m_form.openFile(path);
}

void PlayerWindowControl::play() {
    m_form.commands().run(PlayerCommand::Play);
}

void PlayerWindowControl::pause() {
    m_form.commands().run(PlayerCommand::Pause);
}

void PlayerWindowControl::stop() {
    m_form.commands().run(PlayerCommand::Stop);
}

void PlayerWindowControl::toggleLoop() {
    m_form.commands().run(PlayerCommand::Loop);
}

bool PlayerWindowControl::shuffle() {
    return m_form.sound().choice().shuffle;
}

void PlayerWindowControl::setShuffle(bool shuffle) {
    // Sets the state asked for, where the registry's entry would flip it, so a repeated request
    // leaves the same choice.
    m_form.sound().setShuffle(shuffle);
}

bool PlayerWindowControl::repeatPlaylist() {
    return m_form.sound().choice().repeatPlaylist;
}

void PlayerWindowControl::setRepeatPlaylist(bool repeat) {
    m_form.sound().setRepeatPlaylist(repeat);
}

void PlayerWindowControl::stepVolume(int steps) {
    const PlayerCommand step = steps < 0 ? PlayerCommand::VolumeDown : PlayerCommand::VolumeUp;
    // One run per step: -3 runs VolumeDown three times, and 0 runs nothing although VolumeUp was
    // picked.
    for (int i = 0; i < std::abs(steps); ++i)
        m_form.commands().run(step);
}

void PlayerWindowControl::raise() {
    // raise() alone would leave a minimised window minimised; showNormal() is kept to that case
    // because it would also undo a maximised state.
    if (m_form.isMinimized())
        m_form.showNormal();
    m_form.raise();
    m_form.activateWindow();
}

void PlayerWindowControl::quit() {
    m_form.commands().run(PlayerCommand::Exit);
}

} // namespace kovra
