#pragma once

#include "dialogbindings.h"
#include "fakecommondialog.h"
#include "fakemessagebox.h"

#include <QHash>
#include <memory>

// Dialogs and message boxes for window tests. Scripts and records are kept
// per instance name, so a test can prepare a dialog before its window exists
// and read what it showed after the window was discarded.
class FakeDialogBindings : public DialogBindings {
public:
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent, const QString &name) override;
    MessageBox &messageBox() override { return m_messageBox; }

    FakeCommonDialog::State &dialog(const QString &name);
    FakeMessageBox &messages() { return m_messageBox; }
    // How many dialogs of that name were made so far.
    int created(const QString &name) const { return m_created.value(name); }

private:
    QHash<QString, std::shared_ptr<FakeCommonDialog::State>> m_dialogs;
    QHash<QString, int> m_created;
    FakeMessageBox m_messageBox;
};
