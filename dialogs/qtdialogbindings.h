#pragma once

#include "dialogbindings.h"
#include "qtmessagebox.h"

// The programs' dialogs: file dialogs out of the process (the desktop portal
// or the picker), Qt's colour dialog and message boxes.
class QtDialogBindings : public DialogBindings {
public:
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent, const QString &name) override;
    MessageBox &messageBox() override { return m_messageBox; }

private:
    QtMessageBox m_messageBox;
};
