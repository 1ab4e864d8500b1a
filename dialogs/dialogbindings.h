#pragma once

#include "commondialog.h"
#include "messagebox.h"

#include <QString>
#include <memory>

class QWidget;

// Where a window gets its dialogs and message boxes from: Qt's in the
// programs, in-memory fakes in the window tests. The name is the instance's
// name on its window ("CommonDialog1", "so", "Song", "b", "sa", ...); the
// fakes script and record by it.
class DialogBindings {
public:
    virtual ~DialogBindings() = default;
    virtual std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                             const QString &name) = 0;
    virtual MessageBox &messageBox() = 0;
};
