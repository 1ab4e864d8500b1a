#include "playerwindowcommands.h"

#include "playercommands.h"
#include "playerwindow.h"
#include "remembering.h"
#include "soundsettings.h"

namespace kovra {

namespace {

using C = PlayerCommand;
using Check = std::function<bool()>;
const Check always;
const QKeySequence none;
const QKeySequence space(Qt::Key_Space);
// How far Shift and an arrow seek, in seconds.
constexpr double kSeekStep = 5.0;

PlayerCommands::Entry &add(PlayerCommands &commands, C command, const char *text, QKeySequence key,
                           std::function<void()> run, Check available = {}, Check checked = {},
                           bool groupStart = false) {
    PlayerCommands::Entry entry;
    entry.command = command;
    entry.text = QString::fromUtf8(text);
    entry.key = key;
    entry.run = std::move(run);
    entry.available = std::move(available);
    entry.checked = std::move(checked);
    entry.groupStart = groupStart;
    return commands.add(std::move(entry));
}

// "Open" to "Previous": what is played and how.
void addPlayback(PlayerWindow *w, PlayerCommands &c) {
    MediaPlayer *player = &w->mediaPlayer();
    add(c, C::Open, "Open", Qt::Key_O, [w] { w->open(); });
    add(c, C::OpenLocation, "Open Location…", none, [w] { w->openLocation(); });
    // Space plays or pauses by the play state.
    const auto playing = [player] { return player->playState() == PlayState::Playing; };
    add(
        c, C::Play, "Play", space, [w] { w->play(); }, always, {}, true)
        .keyApplies = [playing] { return !playing(); };
    add(c, C::Pause, "Pause", space, [w] { w->pause(); }).keyApplies = playing;
    add(c, C::Resume, "Resume", none, [w] { w->resume(); });
    add(c, C::Stop, "Stop", Qt::Key_S, [w] { w->stop(); });
    add(
        c, C::Loop, "Loop", Qt::Key_L, [w] { w->toggleLoop(); }, always,
        [w] { return w->looping(); });
    SoundSettings *sound = &w->sound();
    add(
        c, C::Shuffle, "Shuffle", none, [sound] { sound->setShuffle(!sound->choice().shuffle); },
        always, [sound] { return sound->choice().shuffle; });
    add(
        c, C::RepeatPlaylist, "Repeat Playlist", none,
        [sound] { sound->setRepeatPlaylist(!sound->choice().repeatPlaylist); }, always,
        [sound] { return sound->choice().repeatPlaylist; });
    // Asked of the player at each showing of the menu.
    add(
        c, C::Next, "Next", Qt::Key_N, [w] { w->nextEntry(); },
        [player] { return player->hasNext(); });
    add(
        c, C::Previous, "Previous", Qt::Key_P, [w] { w->previousEntry(); },
        [player] { return player->hasPrevious(); });
}

// "ID3 Tags" to "Exit": the windows, the skin and the program.
void addWindows(PlayerWindow *w, PlayerCommands &c) {
    add(
        c, C::ShowTags, "ID3 Tags", none, [w] { w->showTags(); }, always, {}, true);
    add(c, C::ShowPlaylistEditor, "Playlist Editor", none, [w] { w->showPlaylistEditor(); });
    add(c, C::LoadSkin, "Skin", none, [w] { w->loadSkin(); });
    add(c, C::RestoreBuiltInSkin, "Built-in Skin", none, [w] { w->restoreBuiltInSkin(); });
    add(c, C::ShowEqualizer, "Equalizer", none, [w] { w->showEqualizer(); });
    add(
        c, C::Remember, "Remember Settings", none,
        [w] { w->remembering()->setOn(!w->remembering()->on()); },
        [w] { return w->remembering() != nullptr; }, [w] { return w->remembering()->on(); });
    add(
        c, C::About, "About", none, [w] { w->showAbout(); }, always, {}, true);
    add(c, C::Minimise, "Minimise", none, [w] { w->minimise(); });
    add(c, C::Exit, "Exit", none, [w] { w->quit(); });
}

// Keys only, not in the menu. The arrows step the volume as the bar's own
// arrow buttons do, and with Shift seek; held down, they go on.
void addKeysOnly(PlayerWindow *w, PlayerCommands &c) {
    add(c, C::VolumeDown, "", Qt::Key_Left, [w] { w->stepVolume(-1); }).keyRepeats = true;
    add(c, C::VolumeUp, "", Qt::Key_Right, [w] { w->stepVolume(1); }).keyRepeats = true;
    MediaPlayer *player = &w->mediaPlayer();
    const auto seekBy = [w, player](double seconds) {
        // Without a position there is nothing to count from.
        if (const std::optional<double> position = player->position())
            w->seekTo(*position + seconds);
    };
    const auto back = [seekBy] { seekBy(-kSeekStep); };
    const auto forward = [seekBy] { seekBy(kSeekStep); };
    add(c, C::SeekBack, "", Qt::SHIFT | Qt::Key_Left, back).keyRepeats = true;
    add(c, C::SeekForward, "", Qt::SHIFT | Qt::Key_Right, forward).keyRepeats = true;
    add(c, C::SeekStart, "", Qt::Key_Home, [w] { w->seekTo(0); });
    // A screen reader hears the status at its changes only: T has it said
    // again, with where the song is.
    add(c, C::TellStatus, "", Qt::Key_T, [w] { w->tellStatus(); });
}

} // namespace

void PlayerWindowCommands::add(PlayerWindow &window, PlayerCommands &commands) {
    addPlayback(&window, commands);
    addWindows(&window, commands);
    addKeysOnly(&window, commands);
}

} // namespace kovra
