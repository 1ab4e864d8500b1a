#include "qtdialogbindings.h"

#include "qtcommondialog.h"

std::unique_ptr<CommonDialog> QtDialogBindings::createCommonDialog(QWidget *parent,
                                                                   const QString &) {
    return std::make_unique<QtCommonDialog>(parent);
}
