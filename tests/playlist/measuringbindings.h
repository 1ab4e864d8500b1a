#pragma once

// Fake dialogs and message boxes with the real playback binding, and the
// media fixtures made at build time.

#include "fakebindings.h"
#include "waitingplayer.h"
#include "polluntil.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

class MeasuringBindings : public FakeBindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &) override {
        return track(std::make_unique<WaitingPlayer>());
    }
    std::unique_ptr<MediaPlayer> track(std::unique_ptr<WaitingPlayer> player) {
        m_players << player.get();
        return player;
    }
    // Waits until the windows have heard the outcome of every command they
    // gave the players (and what those outcomes set going is done).
    bool settle() {
        for (const QPointer<WaitingPlayer> &player : std::as_const(m_players))
            if (player && !player->settle())
                return false;
        return true;
    }

private:
    QList<QPointer<WaitingPlayer>> m_players;
};

inline QString mediaFile(const QString &name) {
    return QStringLiteral(KOVRA_TEST_DATA_DIR "/media/") + name;
}

// A CBR MP3 of a steady tone of `seconds`, made with sox and lame.
inline bool encodeMp3(double seconds, const QString &mp3) {
    QDir().mkpath(QFileInfo(mp3).absolutePath());
    const QString wav = mp3 + ".wav";
    const bool ok =
        QProcess::execute("sox", {"-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                  QString::number(seconds), "sine", "440"}) == 0 &&
        QProcess::execute("lame", {"--quiet", "-b", "128", wav, mp3}) == 0;
    QFile::remove(wav);
    return ok;
}
