#pragma once

#include "commondialog.h"
#include "messagebox.h"

#include <QString>
#include <memory>

class QWidget;

// Where a window gets its dialogs and message boxes from: Qt's in the
// programs, in-memory fakes in the window tests. The name says what the
// dialog is for ("openDialog", "skinDialog", "saveDialog", ...); the fakes
// script and record by it. Windows ask through named factories of their
// own rather than spelling the names.
class DialogBindings {
public:
    virtual ~DialogBindings() = default;
    virtual std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                             const QString &name) = 0;
    virtual MessageBox &messageBox() = 0;
};
