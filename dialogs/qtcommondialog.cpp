#include "qtcommondialog.h"

#include "colors.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtCommonDialog::QtCommonDialog(QWidget *parent) : m_parent(parent) {}

std::optional<QString> QtCommonDialog::runFileDialog(const FileRequest &request) {
    QFileDialog dialog(m_parent);
    // Without a title of its own the dialog keeps Qt's "Open" or "Save As".
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (request.mode == FileMode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // An existing file is replaced without asking.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(request.nameFilters.first());
    }
    // QFileDialog adds the suffix to a name without any "."; it follows the
    // filter the user picks, so that the name gets the kind it was saved as.
    if (!request.defaultSuffix.isEmpty()) {
        auto suffixFor = [&request](const QString &filter) {
            const QString own = suffixOfNameFilter(filter);
            return own.isEmpty() ? request.defaultSuffix : own;
        };
        dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixFor](const QString &filter) {
                             dialog.setDefaultSuffix(suffixFor(filter));
                         });
    }
    // A bare name is offered in the starting folder; a path names its own.
    if (!request.offeredFileName.isEmpty())
        dialog.selectFile(request.offeredFileName);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<quint32> QtCommonDialog::runColorDialog(quint32 current) {
    QColorDialog dialog(QColor::fromRgb(Colors::rgbFromColor(current)), m_parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Colors::colorFromRgb(dialog.selectedColor().rgb());
}
