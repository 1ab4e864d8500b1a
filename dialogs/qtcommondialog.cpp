#include "qtcommondialog.h"

#include "colors.h"

#include <QColorDialog>
#include <QFileDialog>

QtCommonDialog::QtCommonDialog(QWidget *parent) : m_parent(parent) {}

std::optional<QString> QtCommonDialog::runFileDialog(FileMode mode, const QString &title,
                                                     const QStringList &nameFilters,
                                                     const QString &offeredFileName) {
    QFileDialog dialog(m_parent);
    // Without a title of its own the dialog keeps Qt's "Open" or "Save As".
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (mode == FileMode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // A name is saved as typed: no default suffix is added, and an
        // existing file is replaced without asking.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.first());
    }
    if (!offeredFileName.isEmpty())
        dialog.selectFile(offeredFileName);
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
