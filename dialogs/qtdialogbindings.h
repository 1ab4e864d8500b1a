#pragma once

#include "dialogbindings.h"
#include "qtmessagebox.h"

// The programs' dialogs: Qt's file and colour dialogs and message boxes.
class QtDialogBindings : public DialogBindings {
public:
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent, const QString &name) override;
    MessageBox &messageBox() override { return m_messageBox; }

private:
    QtMessageBox m_messageBox;
};
