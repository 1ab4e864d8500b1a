#pragma once

#include "qtcommondialog.h"

#include <QDBusConnection>

// The programs' common dialog: file dialogs out of the process, through the
// desktop portal's file chooser where the session bus has one, otherwise
// through the picker process, and in this process only when neither answers.
// The colour dialog stays Qt's, in the process. The calling window stays
// modal while another process shows the dialog, and has the keyboard back
// once it is answered.
class DesktopCommonDialog : public QtCommonDialog {
public:
    DesktopCommonDialog(QWidget *parent, QDBusConnection bus, QString pickerProgram);

    // What the dialog would show and hand back; the defaults and the
    // seam's properties fill it in.
    std::optional<FileChoice> pickFile(const FileRequest &request);

protected:
    std::optional<QString> runFileDialog(const FileRequest &request) override;

private:
    QDBusConnection m_bus;
    QString m_pickerProgram;
};
