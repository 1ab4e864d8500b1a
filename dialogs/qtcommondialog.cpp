#include "qtcommondialog.h"

#include "colors.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

QtCommonDialog::QtCommonDialog(QWidget *parent) : m_parent(parent) {}

std::optional<FileChoice> QtCommonDialog::pick(QWidget *parent, const FileRequest &request,
                                               QWindow *transientFor) {
    QFileDialog dialog(parent);
    // Without a title of its own the dialog keeps Qt's "Open" or "Save As".
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (request.mode == FileRequest::Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // A name is saved as typed unless a default suffix is asked for, and
        // an existing file is replaced without asking. QFileDialog adds the
        // suffix to a name without any "."; it follows the filter the user
        // picks, so that the name gets the kind it was saved as.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(request.suffixFor(request.nameFilters.value(0)));
        if (request.suffixFromSelectedFilter)
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, &request](const QString &filter) {
                                 dialog.setDefaultSuffix(request.suffixFor(filter));
                             });
    }
    if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(request.nameFilters.first());
    }
    // A bare name is offered in the starting folder; a path names its own.
    if (!request.offeredFileName.isEmpty())
        dialog.selectFile(request.offeredFileName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (transientFor) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(transientFor);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return FileChoice{chosen.first(), dialog.selectedNameFilter()};
}

std::optional<QString> QtCommonDialog::runFileDialog(const FileRequest &request) {
    const std::optional<FileChoice> chosen = pick(m_parent, request);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

std::optional<quint32> QtCommonDialog::runColorDialog(quint32 current) {
    QColorDialog dialog(QColor::fromRgb(Colors::rgbFromColor(current)), m_parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Colors::colorFromRgb(dialog.selectedColor().rgb());
}
