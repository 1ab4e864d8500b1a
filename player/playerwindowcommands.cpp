#include "playerwindowcommands.h"

#include "playercommands.h"
#include "playerwindow.h"
#include "remembering.h"
#include "soundsettings.h"

namespace kovra {

namespace {
// How far Shift and an arrow seek, in seconds.
constexpr double kSeekStep = 5.0;
} // namespace

void PlayerWindowCommands::add(PlayerWindow &window, PlayerCommands &commands) {
    using C = PlayerCommand;
    const auto always = std::function<bool()>();
    const QKeySequence none;
    const QKeySequence space(Qt::Key_Space);
    auto add = [&commands](C command, const char *text, QKeySequence key, std::function<void()> run,
                           std::function<bool()> available = {}, std::function<bool()> checked = {},
                           bool groupStart = false) -> PlayerCommands::Entry & {
        PlayerCommands::Entry entry;
        entry.command = command;
        entry.text = QString::fromUtf8(text);
        entry.key = key;
        entry.run = std::move(run);
        entry.available = std::move(available);
        entry.checked = std::move(checked);
        entry.groupStart = groupStart;
        return commands.add(std::move(entry));
    };
    PlayerWindow *w = &window;
    MediaPlayer *player = &window.mediaPlayer();
    add(C::Open, "Open", Qt::Key_O, [w] { w->open(); });
    add(C::OpenLocation, "Open Location…", none, [w] { w->openLocation(); });
    // Space plays or pauses by the play state.
    const auto playing = [player] { return player->playState() == PlayState::Playing; };
    add(
        C::Play, "Play", space, [w] { w->play(); }, always, {}, true)
        .keyApplies = [playing] { return !playing(); };
    add(C::Pause, "Pause", space, [w] { w->pause(); }).keyApplies = playing;
    add(C::Resume, "Resume", none, [w] { w->resume(); });
    add(C::Stop, "Stop", Qt::Key_S, [w] { w->stop(); });
    add(
        C::Loop, "Loop", Qt::Key_L, [w] { w->toggleLoop(); }, always, [w] { return w->looping(); });
    SoundSettings *sound = &window.sound();
    add(
        C::Shuffle, "Shuffle", none, [sound] { sound->setShuffle(!sound->choice().shuffle); },
        always, [sound] { return sound->choice().shuffle; });
    add(
        C::RepeatPlaylist, "Repeat Playlist", none,
        [sound] { sound->setRepeatPlaylist(!sound->choice().repeatPlaylist); }, always,
        [sound] { return sound->choice().repeatPlaylist; });
    // Asked of the player at each showing of the menu.
    add(
        C::Next, "Next", Qt::Key_N, [w] { w->nextEntry(); },
        [player] { return player->hasNext(); });
    add(
        C::Previous, "Previous", Qt::Key_P, [w] { w->previousEntry(); },
        [player] { return player->hasPrevious(); });
    add(
        C::ShowTags, "ID3 Tags", none, [w] { w->showTags(); }, always, {}, true);
    add(C::ShowPlaylistEditor, "Playlist Editor", none, [w] { w->showPlaylistEditor(); });
    add(C::LoadSkin, "Skin", none, [w] { w->loadSkin(); });
    add(C::RestoreBuiltInSkin, "Built-in Skin", none, [w] { w->restoreBuiltInSkin(); });
    add(C::ShowEqualizer, "Equalizer", none, [w] { w->showEqualizer(); });
    add(
        C::Remember, "Remember Settings", none,
        [w] { w->remembering()->setOn(!w->remembering()->on()); },
        [w] { return w->remembering() != nullptr; }, [w] { return w->remembering()->on(); });
    add(
        C::About, "About", none, [w] { w->showAbout(); }, always, {}, true);
    add(C::Minimise, "Minimise", none, [w] { w->minimise(); });
    add(C::Exit, "Exit", none, [w] { w->quit(); });
    // Keys only, not in the menu. The arrows step the volume as the bar's
    // own arrow buttons do, and with Shift seek; held down, they go on.
    add(C::VolumeDown, "", Qt::Key_Left, [w] { w->stepVolume(-1); }).keyRepeats = true;
    add(C::VolumeUp, "", Qt::Key_Right, [w] { w->stepVolume(1); }).keyRepeats = true;
    const auto seekBy = [w, player](double seconds) {
        // Without a position there is nothing to count from.
        if (const std::optional<double> position = player->position())
            w->seekTo(*position + seconds);
    };
    add(C::SeekBack, "", Qt::SHIFT | Qt::Key_Left, [seekBy] { seekBy(-kSeekStep); }).keyRepeats =
        true;
    add(C::SeekForward, "", Qt::SHIFT | Qt::Key_Right, [seekBy] {
        seekBy(kSeekStep);
    }).keyRepeats = true;
    add(C::SeekStart, "", Qt::Key_Home, [w] { w->seekTo(0); });
}

} // namespace kovra
