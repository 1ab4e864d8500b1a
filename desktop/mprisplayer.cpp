/*
 * Translates between the player's MediaControl and the values and units of the MPRIS Player
 * interface. refresh() polls the control, compares each value with the copy held from last time
 * and emits only the differences; the getters for values that change answer from those copies,
 * except position(), which asks the control afresh. Commands and property writes go the other way,
 * straight to the control, and an accepted write ends with refresh() so that the bus learns the
 * outcome. Times are microseconds on the bus and seconds in the control.
 */
#include "mprisplayer.h"

#include "localname.h"
#include "logging.h"
#include "mediacontrol.h"
#include "streamaddress.h"
#include "volumescale.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

MprisPlayer::MprisPlayer(MediaControl &control, QObject *parent)
    : QDBusAbstractAdaptor(parent), m_control(control) {
    // The position is read when the listener runs, after the seek, so the signal carries where
    // playback landed rather than what was asked for.
    m_control.setSeekListener([this] { emit Seeked(position()); });
    m_control.setChangeListener([this] { refresh(); });
}

MprisPlayer::~MprisPlayer() {
    // Both listeners capture this, so they are emptied before the adaptor goes. The control is
    // held by reference and must still exist here.
    m_control.setSeekListener({});
    m_control.setChangeListener({});
}

std::optional<QString> MprisPlayer::statusFromPlayState(std::optional<PlayState> state) {
    if (!state)
        return std::nullopt;
    switch (*state) {
    case PlayState::Playing:
        return QStringLiteral("Playing");
    case PlayState::Paused:
        return QStringLiteral("Paused");
    case PlayState::Stopped:
    // MPRIS has three states only, so having no file reads as Stopped.
    case PlayState::NoFile:
        return QStringLiteral("Stopped");
    default:
        return std::nullopt;
    }
}

double MprisPlayer::linearVolume(int scrollValue) {
    return VolumeScale::linearFromBar(scrollValue);
}

qlonglong MprisPlayer::position() const {
    const std::optional<double> seconds = m_control.position();
    // Rounded, not cut off: 1.2345678 s gives 1234568. An unknown position reads as 0.
    return seconds ? qlonglong(std::llround(*seconds * 1e6)) : 0;
}

// Builds the Metadata map and, as a side effect, gives the track its number, so each call may
// change m_file and m_trackNumber.
QVariantMap MprisPlayer::metadataOf(const MediaControl::Track &track, const QString &entry) {
    // Each entry of a playlist is a track of its own.
    const QString identity = track.file + QLatin1Char('\n') + entry;
    // The number rises whenever file or entry differs from the last call and never goes back. With
    // nothing open the identity is a lone newline, unlike the initial m_file, so the first
    // snapshot already takes 1; songs A, B and A again then get 2, 3 and 4.
    if (identity != m_file) {
        m_file = identity;
        ++m_trackNumber;
    }
    QVariantMap map;
    if (track.file.isEmpty()) {
        // Without a file the map holds this id alone, so nothing of the previous song stays
        // behind.
        map.insert(QStringLiteral("mpris:trackid"),
                   QVariant::fromValue(QDBusObjectPath(
                       QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   QStringLiteral("/org/kovra/Kovra/track/%1").arg(m_trackNumber))));
    // A station's playlist is named by the stream it plays.
    const QString address = StreamAddress::isStream(entry) ? entry : track.file;
    // Streams leave by their own branch: they get no track number, cover or length, and their
    // address must not pass through the file name functions below.
    if (StreamAddress::isStream(address)) {
        map.insert(QStringLiteral("xesam:url"), QUrl(address).toString(QUrl::FullyEncoded));
        // A station's title and name as it sends them: its address until then.
        map.insert(QStringLiteral("xesam:title"), !track.title.isEmpty()   ? track.title
                                                  : !track.album.isEmpty() ? track.album
                                                                           : address);
        if (!track.artist.isEmpty())
            map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
        if (!track.album.isEmpty())
            map.insert(QStringLiteral("xesam:album"), track.album);
        return map;
    }
    // The file heard, a playlist's entry too; its tags are its own.
    map.insert(QStringLiteral("xesam:url"), LocalName::fileUri(track.file));
    // A song without a tag still needs a name in the desktop's media controls.
    map.insert(QStringLiteral("xesam:title"),
               track.title.isEmpty() ? LocalName::display(LocalName::fileName(track.file))
                                     : track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (track.trackNumber > 0)
        map.insert(QStringLiteral("xesam:trackNumber"), track.trackNumber);
    if (!track.coverFile.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), LocalName::fileUri(track.coverFile));
    // An unknown or zero length is left out rather than sent as 0.
    if (track.length && *track.length > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(*track.length * 1e6)));
    return map;
}

QVariantMap MprisPlayer::refresh() {
    QVariantMap changed;
    // A state without a name leaves both m_status and the report untouched.
    if (const std::optional<QString> status = statusFromPlayState(m_control.playState())) {
        // Until m_refreshed is set, status, metadata and volume are reported even when they equal
        // the initial values of their fields.
        if (*status != m_status || !m_refreshed)
            changed.insert(QStringLiteral("PlaybackStatus"), *status);
        m_status = *status;
    }
    const QVariantMap metadata = metadataOf(m_control.track(), m_control.playlistEntry());
    if (metadata != m_metadata || !m_refreshed)
        changed.insert(QStringLiteral("Metadata"), metadata);
    m_metadata = metadata;
    const double volume = linearVolume(m_control.volume());
    if (volume != m_volume || !m_refreshed)
        changed.insert(QStringLiteral("Volume"), volume);
    m_volume = volume;
    // Reported when they change only: before the first snapshot they read
    // what a player with nothing open says.
    const auto follow = [&changed](const char *name, auto &held, auto now) {
        if (now != held)
            changed.insert(QLatin1String(name), now);
        held = now;
    };
    follow("LoopStatus", m_loopStatus,
           loopStatusOf(m_control.looping(), m_control.repeatPlaylist()));
    follow("Shuffle", m_shuffle, m_control.shuffle());
    follow("CanSeek", m_canSeek, m_control.canSeek());
    follow("CanGoNext", m_canGoNext, m_control.canGoNext());
    follow("CanGoPrevious", m_canGoPrevious, m_control.canGoPrevious());
    m_refreshed = true;
    // The held copies are all new by now, so a receiver that calls a getter reads the value it was
    // just told.
    if (!changed.isEmpty())
        emit propertiesChanged(changed);
    return changed;
}

void MprisPlayer::Play() {
    m_control.play();
}

void MprisPlayer::Pause() {
    m_control.pause();
}

void MprisPlayer::PlayPause() {
    // Everything but Playing leads to play(), an unknown state included.
    if (m_control.playState() == PlayState::Playing)
        m_control.pause();
    else
        m_control.play();
}

void MprisPlayer::Stop() {
    m_control.stop();
}

void MprisPlayer::OpenUri(const QString &uri) {
    if (StreamAddress::isStream(uri)) {
        m_control.openFile(QUrl(uri).toString(QUrl::FullyEncoded));
        return;
    }
    // The name's bytes as the URI gives them: they need not be UTF-8.
    const std::optional<QString> path = LocalName::fromUri(uri);
    if (!path) {
        qCDebug(kovraDesktop).noquote()
            << "MPRIS asked to open" << uri << "- only files and http(s) streams are played";
        return;
    }
    m_control.openFile(*path);
}

void MprisPlayer::Next() {
    m_control.next();
}

void MprisPlayer::Previous() {
    m_control.previous();
}

void MprisPlayer::Seek(qlonglong offset) {
    if (!m_control.canSeek())
        return;
    const std::optional<double> now = m_control.position();
    if (!now)
        return;
    // The start is a hard stop: 10 s in, an offset of -15000000 gives -5, held to 0.
    const double target = std::max(0.0, *now + double(offset) / 1e6);
    const std::optional<double> length = m_control.track().length;
    // At 170 s of 180, an offset of 15000000 aims at 185 and goes to the next entry; exactly 180
    // still seeks. Without a known length there is no end to pass, so it seeks.
    if (length && target > *length)
        m_control.next();
    else
        m_control.seekTo(target);
}

void MprisPlayer::SetPosition(const QDBusObjectPath &trackId, qlonglong position) {
    if (!m_control.canSeek() || position < 0)
        return;
    const MediaControl::Track track = m_control.track();
    // The track number moves on when the file changes: take it now.
    const QVariantMap metadata = metadataOf(track, m_control.playlistEntry());
    // metadataOf() may have moved the number on without touching m_metadata. The next refresh()
    // finds that difference and reports the new id.
    if (metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>() != trackId)
        return;
    const double seconds = double(position) / 1e6;
    // Both ends count as inside: 0 and the exact length are accepted. An unknown length sets no
    // upper limit.
    if (track.length && seconds > *track.length)
        return;
    m_control.seekTo(seconds);
}

void MprisPlayer::setVolume(double volume) {
    const std::optional<int> bar = VolumeScale::barFromLinear(volume);
    // A value that VolumeScale gives no bar position for is dropped, and the volume stays.
    if (!bar)
        return;
    // The control takes relative steps only: from -12 to -20 is -8 steps. No difference means no
    // call.
    if (const int steps = *bar - m_control.volume())
        m_control.stepVolume(steps);
    // The bar holds whole positions, so the volume reported back may differ slightly from the one
    // written.
    refresh();
}

void MprisPlayer::setLoopStatus(const QString &status) {
    if (status != QLatin1String("None") && status != QLatin1String("Track") &&
        status != QLatin1String("Playlist"))
        return;
    // The control can only toggle its loop, so the call is made just when the mode differs;
    // otherwise writing "Track" twice would switch it off again. Going from "Track" to "Playlist"
    // switches the loop off here and the repeat on below.
    if ((status == QLatin1String("Track")) != m_control.looping())
        m_control.toggleLoop();
    const bool repeat = status == QLatin1String("Playlist");
    if (repeat != m_control.repeatPlaylist())
        m_control.setRepeatPlaylist(repeat);
    refresh();
}

QString MprisPlayer::loopStatusOf(bool looping, bool repeatPlaylist) {
    // The loop of a single track wins when both modes are on.
    if (looping)
        return QStringLiteral("Track");
    return repeatPlaylist ? QStringLiteral("Playlist") : QStringLiteral("None");
}

void MprisPlayer::setShuffle(bool shuffle) {
    if (shuffle != m_control.shuffle())
        m_control.setShuffle(shuffle);
    refresh();
}
