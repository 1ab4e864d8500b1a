/*
 * Makes fake players that share one State per name, so a player made again under that name finds
 * the earlier calls and settings.
 */
#include "fakebindings.h"

std::unique_ptr<MediaPlayer> FakeBindings::createMediaPlayer(const QString &name) {
    ++m_created[name];
    // Creates the State for a new name; value() below would otherwise yield a null pointer.
    player(name);
    return std::make_unique<FakeMediaPlayer>(m_players.value(name));
}

// The State lives on the heap, so the reference stays valid when the hash grows.
FakeMediaPlayer::State &FakeBindings::player(const QString &name) {
    auto &slot = m_players[name];
    if (!slot)
        slot = std::make_shared<FakeMediaPlayer::State>();
    return *slot;
}
