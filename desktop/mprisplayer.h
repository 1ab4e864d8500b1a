#pragma once

#include "mediacontrol.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <optional>

// org.mpris.MediaPlayer2.Player: the transport commands and what is playing.
// PlaybackStatus, Metadata and Volume are a snapshot that refresh() takes
// from the player window; refresh() reports what changed since the last one,
// so the desktop hears of a change without asking.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ no)
    Q_PROPERTY(bool CanGoPrevious READ no)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)

public:
    MprisPlayer(MediaControl &control, QObject *parent);

    QString playbackStatus() const { return m_status; }
    double rate() const { return 1.0; }
    QVariantMap metadata() const { return m_metadata; }
    double volume() const { return m_volume; }
    qlonglong position() const; // microseconds
    bool yes() const { return true; }
    bool no() const { return false; }

    // Takes a new snapshot; returns the properties that changed and emits
    // propertiesChanged with them when there are any.
    QVariantMap refresh();

    // "Playing", "Paused", "Stopped", or nothing for a state that names none
    // of them (opening), which keeps the status as it was.
    static std::optional<QString> statusFromPlayState(std::optional<qint32> state);
    // The scroll bar's hundredths of a decibel as the linear factor MPRIS uses.
    static double linearVolume(int scrollValue);

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &uri);

signals:
    void Seeked(qlonglong position);
    void propertiesChanged(const QVariantMap &changed);

private:
    QVariantMap metadataOf(const MediaControl::Track &track);

    MediaControl &m_control;
    QString m_status = QStringLiteral("Stopped");
    QVariantMap m_metadata;
    double m_volume = 0;
    QString m_file;
    int m_trackNumber = 0;
    bool m_refreshed = false;
};
