#pragma once

#include "soundchoice.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace kovra {

// What Kovra keeps between runs when the user asks it to: the last skin file
// that loaded, the volume bar's value, the loop mode, the sound choice
// (ReplayGain, equalizer, shuffle, repeat) and the window's position. The file's being there is the
// user's "yes": while remembering is off there is no file, and nothing is read or written. A file
// that cannot be read, or a value in it of the wrong kind, counts as nothing kept; the next change
// writes the whole file afresh.
class RememberedSettings {
public:
    // $XDG_CONFIG_HOME/kovra/kovra.conf
    static QString defaultPath();

    // Reads the file when there is one.
    explicit RememberedSettings(QString path = defaultPath());

    bool remembering() const { return m_remembering; }
    // On: keeps what is known now. Off: removes the file, forgetting it all.
    void setRemembering(bool on);

    // What was kept (or set since); none for what was not.
    std::optional<QString> skinFile() const { return m_skinFile; }
    std::optional<int> volume() const { return m_volume; }
    std::optional<bool> loop() const { return m_loop; }
    std::optional<QPoint> windowPosition() const { return m_windowPosition; }
    std::optional<SoundChoice> sound() const { return m_sound; }

    // Each is kept at once while remembering is on, and only held otherwise
    // (so that turning remembering on keeps the state of the moment).
    void setSkinFile(const QString &file);
    void setVolume(int barValue); // ignored outside the volume bar's range
    void setLoop(bool loop);
    void setWindowPosition(QPoint position);
    void setSound(const SoundChoice &sound);

private:
    void read();
    void write();

    QString m_path;
    bool m_remembering = false;
    std::optional<QString> m_skinFile;
    std::optional<int> m_volume;
    std::optional<bool> m_loop;
    std::optional<QPoint> m_windowPosition;
    std::optional<SoundChoice> m_sound;
};

} // namespace kovra
