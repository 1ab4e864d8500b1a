#include "mprisplayer.h"

#include "logging.h"
#include "mediacontrol.h"
#include "mediaplayer.h"
#include "volumescale.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

MprisPlayer::MprisPlayer(MediaControl &control, QObject *parent)
    : QDBusAbstractAdaptor(parent), m_control(control) {}

std::optional<QString> MprisPlayer::statusFromPlayState(std::optional<qint32> state) {
    if (!state)
        return std::nullopt;
    switch (*state) {
    case MediaPlayer::Playing:
        return QStringLiteral("Playing");
    case MediaPlayer::Paused:
        return QStringLiteral("Paused");
    case MediaPlayer::Stopped:
    case MediaPlayer::NoFile:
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
    return seconds ? qlonglong(std::llround(*seconds * 1e6)) : 0;
}

QVariantMap MprisPlayer::metadataOf(const MediaControl::Track &track) {
    const QString &file = track.file;
    if (file != m_file) {
        m_file = file;
        ++m_trackNumber;
    }
    QVariantMap map;
    if (file.isEmpty()) {
        map.insert(QStringLiteral("mpris:trackid"),
                   QVariant::fromValue(QDBusObjectPath(
                       QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return map;
    }
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   QStringLiteral("/org/kovra/Kovra/track/%1").arg(m_trackNumber))));
    map.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    // A song without a tag still needs a name in the desktop's media controls.
    map.insert(QStringLiteral("xesam:title"),
               track.title.isEmpty() ? QFileInfo(file).fileName() : track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (track.length && *track.length > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(*track.length * 1e6)));
    return map;
}

QVariantMap MprisPlayer::refresh() {
    QVariantMap changed;
    if (const std::optional<QString> status = statusFromPlayState(m_control.playState())) {
        if (*status != m_status || !m_refreshed)
            changed.insert(QStringLiteral("PlaybackStatus"), *status);
        m_status = *status;
    }
    const QVariantMap metadata = metadataOf(m_control.track());
    if (metadata != m_metadata || !m_refreshed)
        changed.insert(QStringLiteral("Metadata"), metadata);
    m_metadata = metadata;
    const double volume = linearVolume(m_control.volume());
    if (volume != m_volume || !m_refreshed)
        changed.insert(QStringLiteral("Volume"), volume);
    m_volume = volume;
    m_refreshed = true;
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
    if (m_control.playState() == MediaPlayer::Playing)
        m_control.pause();
    else
        m_control.play();
}

void MprisPlayer::Stop() {
    m_control.stop();
}

void MprisPlayer::OpenUri(const QString &uri) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        qCDebug(kovraDesktop).noquote()
            << "MPRIS asked to open" << uri << "- only local files are played";
        return;
    }
    m_control.openFile(url.toLocalFile());
}
