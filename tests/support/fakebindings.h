#pragma once

#include "bindings.h"
#include "fakedialogbindings.h"
#include "fakemediaplayer.h"

#include <QHash>
#include <memory>

// Bindings for the player's window tests: fake media players beside the fake
// dialogs, kept per instance name like them, so a test can read a player's
// calls after its window was discarded.
class FakeBindings : public kovra::Bindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) override;
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                     const QString &name) override {
        return m_dialogs.createCommonDialog(parent, name);
    }
    MessageBox &messageBox() override { return m_dialogs.messageBox(); }

    FakeMediaPlayer::State &player(const QString &name);
    FakeCommonDialog::State &dialog(const QString &name) { return m_dialogs.dialog(name); }
    FakeMessageBox &messages() { return m_dialogs.messages(); }
    // How many instances of that name were made so far.
    int created(const QString &name) const {
        return m_created.value(name) + m_dialogs.created(name);
    }

private:
    QHash<QString, std::shared_ptr<FakeMediaPlayer::State>> m_players;
    QHash<QString, int> m_created;
    FakeDialogBindings m_dialogs;
};
