#pragma once

#include "commondialog.h"

#include <QPointer>
#include <QWidget>

// The common dialog on QFileDialog and QColorDialog, shown modal.
class QtCommonDialog : public CommonDialog {
public:
    explicit QtCommonDialog(QWidget *parent);

protected:
    std::optional<QString> runFileDialog(const FileRequest &request) override;
    std::optional<quint32> runColorDialog(quint32 current) override;

private:
    QPointer<QWidget> m_parent;
};
