/*
 * Gives each caller a new common dialog of its own, set up with the session bus and the installed
 * picker program; the name is ignored.
 */
#include "qtdialogbindings.h"

#include "desktopcommondialog.h"
#include "pickerprocess.h"

#include <QDBusConnection>

std::unique_ptr<CommonDialog> QtDialogBindings::createCommonDialog(QWidget *parent,
                                                                   const QString &) {
    return std::make_unique<DesktopCommonDialog>(parent, QDBusConnection::sessionBus(),
                                                 PickerProcess::installedProgram());
}
