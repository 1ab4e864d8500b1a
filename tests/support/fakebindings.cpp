#include "fakebindings.h"

std::unique_ptr<MediaPlayer> FakeBindings::createMediaPlayer(const QString &name) {
    ++m_created[name];
    player(name);
    return std::make_unique<FakeMediaPlayer>(m_players.value(name));
}

std::unique_ptr<CommonDialog> FakeBindings::createCommonDialog(QWidget *, const QString &name) {
    ++m_created[name];
    dialog(name);
    return std::make_unique<FakeCommonDialog>(m_dialogs.value(name));
}

FakeMediaPlayer::State &FakeBindings::player(const QString &name) {
    auto &slot = m_players[name];
    if (!slot)
        slot = std::make_shared<FakeMediaPlayer::State>();
    return *slot;
}

FakeCommonDialog::State &FakeBindings::dialog(const QString &name) {
    auto &slot = m_dialogs[name];
    if (!slot)
        slot = std::make_shared<FakeCommonDialog::State>();
    return *slot;
}
