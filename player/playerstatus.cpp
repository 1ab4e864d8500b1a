#include "playerstatus.h"

#include "knobseek.h"
#include "line.h"
#include "notificationaccessible.h"
#include "playbackmonitor.h"
#include "playerface.h"
#include "playerwindow.h"
#include "slideraccessible.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace kovra {

void PlayerStatus::positionTick() {
    MediaPlayer &player = m_window.mediaPlayer();
    const float track = static_cast<float>(m_face.knobTrack->x2() - m_face.knobTrack->x1());
    const std::optional<double> duration = player.duration();
    const std::optional<PlaybackMonitor::KnobPlace> place =
        !duration && m_window.playingStream()
            ? PlaybackMonitor::streamKnobPlace(player.position())
            : PlaybackMonitor::knobPlace(player.position(), duration, track);
    if (!place)
        return;
    m_knobLeft = place->left;
    // A knob held by the mouse stays under it.
    if (!m_knobSeek.held())
        m_face.positionKnob->move(place->shownLeft, m_face.positionKnob->y());
    m_face.counterBuffer->setText(place->counter);
    m_face.counterLabel->setText(m_face.counterBuffer->text());
}

void PlayerStatus::showToolTip(const QString &text) {
    if (text == m_window.toolTip())
        return;
    m_window.setToolTip(text);
    if (QToolTip::isVisible() && m_window.underMouse())
        QToolTip::showText(QCursor::pos(), text, &m_window);
}

void PlayerStatus::streamStatusTick() {
    MediaPlayer &player = m_window.mediaPlayer();
    const MediaPlayer::StreamTags tags = player.streamTags();
    if (const auto status =
            PlaybackMonitor::streamStatus(qint32(*player.playState()), tags.title, tags.station)) {
        m_face.statusLabel->setText(status->text);
        m_window.setWindowTitle(status->caption);
        showToolTip(status->caption);
    }
}

void PlayerStatus::statusTick() {
    // The window has no title bar: its face names the song being heard.
    MediaPlayer &player = m_window.mediaPlayer();
    const std::optional<PlayState> state = player.playState();
    if (state && m_window.playingStream()) {
        streamStatusTick();
        return;
    }
    const CurrentSong &song = m_window.currentSong();
    showToolTip(NowPlaying::asRichText(
        NowPlaying::toolTip(song.song(), player.position(), player.duration())));
    if (!state)
        return; // no state to show: everything stays as it is
    const SongTag &tag = song.tag();
    const auto status =
        PlaybackMonitor::status(qint32(*state), m_window.currentFile(),
                                {tag.artist, tag.title, tag.year, song.hasId3v1Tag()}, song.info());
    if (!status)
        return;
    // The knob tells a screen reader where the song is at each change of
    // state, not at every tick.
    const bool changed = m_face.statusLabel->text() != status->text;
    m_face.statusLabel->setText(status->text);
    if (changed)
        SliderAccessible::changed(m_face.positionKnob);
    m_window.setWindowTitle(status->caption);
    // The caption is not shown (no title bar): a screen reader gets the
    // song it names as the window's description.
    if (m_window.accessibleDescription() != status->caption)
        m_window.setAccessibleDescription(status->caption);
    // Said at a change of state or of the song's name (its tags read),
    // never at a tick of the counter.
    const QString name = NowPlaying::name(song.song());
    if (changed || name != m_toldSong) {
        m_toldSong = name;
        NotificationAccessible::announce(m_face.statusLabel);
    }
}

} // namespace kovra
