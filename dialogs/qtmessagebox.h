#pragma once

#include "messagebox.h"

#include <QPointer>
#include <QWidget>

// Message boxes on QMessageBox: modal, OK only, no icon.
class QtMessageBox : public MessageBox {
public:
    void show(const QString &prompt, const QString &title = QString()) override;
};
