/*
 * Answers the desktop's questions about the application with fixed values, while Raise and Quit go
 * to the MediaControl. QtDBus exports the properties and public slots under the names declared
 * here, so renaming one changes what callers on the bus see.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class MediaControl;

// org.mpris.MediaPlayer2: who the player is and what the desktop may ask of
// the application as a whole.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    MprisRoot(MediaControl &control, QObject *parent);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Kovra"); }
    // The same id that PlayerDesktop::integrate() gives to Qt; the two must change together.
    QString desktopEntry() const { return QStringLiteral("org.kovra.Kovra"); }
    // These match what MprisPlayer::OpenUri() takes: local files and http(s) streams.
    QStringList supportedUriSchemes() const {
        return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")};
    }
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Not owned; it must outlive this adaptor.
    MediaControl &m_control;
};
