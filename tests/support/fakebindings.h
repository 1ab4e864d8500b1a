#pragma once

#include "bindings.h"
#include "fakecommondialog.h"
#include "fakemediaplayer.h"
#include "fakemessagebox.h"

#include <QHash>
#include <memory>

// Bindings for window tests. Scripts and records are kept per instance name,
// so a test can prepare a dialog before its window exists and read a
// player's calls after its window was discarded.
class FakeBindings : public Bindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) override;
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                     const QString &name) override;
    MessageBox &messageBox() override { return m_messageBox; }

    FakeMediaPlayer::State &player(const QString &name);
    FakeCommonDialog::State &dialog(const QString &name);
    FakeMessageBox &messages() { return m_messageBox; }
    // How many instances of that name were made so far.
    int created(const QString &name) const { return m_created.value(name); }

private:
    QHash<QString, std::shared_ptr<FakeMediaPlayer::State>> m_players;
    QHash<QString, std::shared_ptr<FakeCommonDialog::State>> m_dialogs;
    QHash<QString, int> m_created;
    FakeMessageBox m_messageBox;
};
