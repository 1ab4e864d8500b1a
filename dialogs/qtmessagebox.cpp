#include "qtmessagebox.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageBox::show(const QString &prompt, const QString &title) {
    QMessageBox box(QMessageBox::NoIcon, titleOrDefault(title), prompt, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Prompts hold file names and tag texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
