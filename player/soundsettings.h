#pragma once

#include "soundchoice.h"

#include <QObject>

class MediaPlayer;

namespace kovra {

// The sound choice in force: each change goes to the player at once and is
// told to whoever keeps it (the remembered settings, the windows showing it).
class SoundSettings : public QObject {
    Q_OBJECT
public:
    explicit SoundSettings(MediaPlayer &player, QObject *parent = nullptr);

    const SoundChoice &choice() const { return m_choice; }
    void setChoice(const SoundChoice &choice);
    void setFilters(const AudioFilterSettings &filters);
    void setShuffle(bool shuffle);
    void setRepeatPlaylist(bool repeat);
    // A window for changing the filters is shown (or no longer).
    void setTuning(bool tuning);

signals:
    void changed(const kovra::SoundChoice &choice);

private:
    MediaPlayer &m_player;
    SoundChoice m_choice;
};

} // namespace kovra
