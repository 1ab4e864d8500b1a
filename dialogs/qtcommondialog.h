#pragma once

#include "commondialog.h"
#include "filerequest.h"

#include <QPointer>
#include <QWidget>

class QWindow;

// The common dialog on QFileDialog and QColorDialog, shown modal.
class QtCommonDialog : public CommonDialog {
public:
    explicit QtCommonDialog(QWidget *parent);

    // Shows Qt's file dialog for `request`, modal, over `parent`, or, when
    // `transientFor` is given, over that window of another process.
    static std::optional<FileChoice> pick(QWidget *parent, const FileRequest &request,
                                          QWindow *transientFor = nullptr);

protected:
    std::optional<QString> runFileDialog(const FileRequest &request) override;
    std::optional<quint32> runColorDialog(quint32 current) override;
    QWidget *parentWidget() const { return m_parent; }

private:
    QPointer<QWidget> m_parent;
};
