#pragma once

#include <QByteArray>
#include "soundchoice.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace kovra {

// What Kovra keeps between runs when the user asks it to: the last skin file
// that loaded, the volume bar's value, the loop mode, the sound choice
// (ReplayGain, equalizer, shuffle, repeat) and the window's place. The
// file's being there is the user's "yes": while remembering is off there
// is no file, and nothing is read or written. A file that cannot be read,
// is no regular file (a pipe is never waited on) or is far too large, or a
// value in it of the wrong kind, counts as nothing kept; the next change
// writes the whole file afresh, in place of whatever lay there.
class RememberedSettings {
public:
    // $XDG_CONFIG_HOME/kovra/kovra.conf
    static QString defaultPath();

    // Reads the file when there is one.
    explicit RememberedSettings(QString path = defaultPath());

    // Where the window was: its top-left corner in device-independent
    // pixels from the top-left of the screen it was on, named as the window
    // system names it. A place without a screen counts from the desktop's
    // origin (what files kept before screens were named hold).
    struct WindowPlace {
        QString screen;
        QPoint position;
        bool operator==(const WindowPlace &other) const {
            return screen == other.screen && position == other.position;
        }
    };

    QString path() const { return m_path; }
    bool remembering() const { return m_remembering; }
    // On: keeps what is known now; when that cannot be written, remembering
    // stays off and false comes back with the reason in *error. Off: removes
    // the file, forgetting it all.
    bool setRemembering(bool on, QString *error = nullptr);

    // What was kept (or set since); none for what was not.
    std::optional<QString> skinFile() const { return m_skinFile; }
    std::optional<int> volume() const { return m_volume; }
    std::optional<bool> loop() const { return m_loop; }
    std::optional<WindowPlace> windowPlace() const { return m_windowPlace; }
    std::optional<SoundChoice> sound() const { return m_sound; }

    // Each is kept at once while remembering is on, and only held otherwise
    // (so that turning remembering on keeps the state of the moment).
    void setSkinFile(const QString &file);
    void forgetSkinFile();        // the next start shows the built-in skin
    void setVolume(int barValue); // ignored outside the volume bar's range
    void setLoop(bool loop);
    void setWindowPlace(const WindowPlace &place);
    void setSound(const SoundChoice &sound);

private:
    void read();
    bool write(QString *error = nullptr);
    std::optional<QByteArray> text() const;

    QString m_path;
    bool m_remembering = false;
    std::optional<QString> m_skinFile;
    std::optional<int> m_volume;
    std::optional<bool> m_loop;
    std::optional<WindowPlace> m_windowPlace;
    std::optional<SoundChoice> m_sound;
};

} // namespace kovra
