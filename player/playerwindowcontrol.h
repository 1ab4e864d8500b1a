#pragma once

#include "mediacontrol.h"
#include "playerdesktop.h"

#include <QList>
#include <QMetaObject>

namespace kovra {

class PlayerWindow;

// The player window as the desktop sees it: the view reads the window's
// current file, tag fields, volume bar and player; each command runs the
// entry of the window's command registry a label, the menu or a key runs too.
class PlayerWindowControl : public MediaControl {
public:
    explicit PlayerWindowControl(PlayerWindow &form);
    ~PlayerWindowControl() override;
    PlayerWindowControl(const PlayerWindowControl &) = delete;
    PlayerWindowControl &operator=(const PlayerWindowControl &) = delete;

    // The window's parts the desktop works on: the window itself, the
    // displays it describes and the status tick.
    PlayerDesktop::Window desktopWindow() const;

    std::optional<PlayState> playState() override;
    Track track() override;
    QString playlistEntry() override;
    std::optional<double> position() override;
    int volume() override;
    bool looping() override;
    bool canSeek() override;
    bool canGoNext() override;
    bool canGoPrevious() override;
    void open() override;
    void openFile(const QString &path) override;
    void play() override;
    void pause() override;
    void stop() override;
    void toggleLoop() override;
    bool shuffle() override;
    void setShuffle(bool shuffle) override;
    bool repeatPlaylist() override;
    void setRepeatPlaylist(bool repeat) override;
    void stepVolume(int steps) override;
    void seekTo(double seconds) override;
    void next() override;
    void previous() override;
    void raise() override;
    void quit() override;
    void setSeekListener(SeekListener listener) override;
    void setChangeListener(ChangeListener listener) override;

private:
    PlayerWindow &m_form;
    SeekListener m_seekListener;
    ChangeListener m_changeListener;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kovra
