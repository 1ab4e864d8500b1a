#pragma once

#include "mediacontrol.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <optional>

// org.mpris.MediaPlayer2.Player: the transport commands and what is playing.
// PlaybackStatus, Metadata, Volume, LoopStatus and the Can* that change are
// a snapshot that refresh() takes from the player window; refresh() reports
// what changed since the last one, so the desktop hears of a change without
// asking. Volume and LoopStatus are written through the window's own volume
// bar and loop label.

class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ yes)

public:
    MprisPlayer(MediaControl &control, QObject *parent);
    ~MprisPlayer() override;

    QString playbackStatus() const { return m_status; }
    double rate() const { return 1.0; }
    QVariantMap metadata() const { return m_metadata; }
    double volume() const { return m_volume; }
    // Maps the linear value to the bar's decibels, held to its ends, and
    // steps the bar there as the user would.
    void setVolume(double volume);
    QString loopStatus() const { return m_loopStatus; }
    // "None", "Track" (the loop label's "Loop") or "Playlist" (Repeat
    // Playlist); the loop label's command runs when its mode must change.
    // Other values are left alone.
    void setLoopStatus(const QString &status);
    bool shuffle() const { return m_shuffle; }
    void setShuffle(bool shuffle);
    // What LoopStatus reads for the loop mode and Repeat Playlist.
    static QString loopStatusOf(bool looping, bool repeatPlaylist);
    qlonglong position() const; // microseconds
    bool canSeek() const { return m_canSeek; }
    bool canGoNext() const { return m_canGoNext; }
    bool canGoPrevious() const { return m_canGoPrevious; }
    bool yes() const { return true; }
    bool no() const { return false; }

    // Takes a new snapshot; returns the properties that changed and emits
    // propertiesChanged with them when there are any. Also done whenever
    // the control tells of a change, so the bus hears of it as it happens.
    QVariantMap refresh();

    // "Playing", "Paused", "Stopped", or nothing for a state that names none
    // of them (opening), which keeps the status as it was.
    static std::optional<QString> statusFromPlayState(std::optional<PlayState> state);
    // The scroll bar's hundredths of a decibel as the linear factor MPRIS uses.
    static double linearVolume(int scrollValue);

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // By that many microseconds; before the start goes to the start, past
    // the end is Next.
    void Seek(qlonglong offset);
    // To that many microseconds of the track named; a track that is no
    // longer the current one, or a place outside it, is ignored.
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    void OpenUri(const QString &uri);

signals:
    void Seeked(qlonglong position);
    void propertiesChanged(const QVariantMap &changed);

private:
    QVariantMap metadataOf(const MediaControl::Track &track, const QString &entry);

    MediaControl &m_control;
    QString m_status = QStringLiteral("Stopped");
    QVariantMap m_metadata;
    double m_volume = 0;
    QString m_loopStatus = QStringLiteral("None");
    bool m_shuffle = false;
    bool m_canSeek = false;
    bool m_canGoNext = false;
    bool m_canGoPrevious = false;
    QString m_file;
    int m_trackNumber = 0;
    bool m_refreshed = false;
};
