#include "qtmessagebox.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageBox::show(const QString &prompt, const QString &title) {
    QMessageBox box(QMessageBox::NoIcon, titleOrDefault(title), prompt, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Prompts hold file names and tag texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // A screen reader announces the box as an alert by its title; the prompt
    // as its description is said with it, whatever the reader makes of the
    // label inside.
    box.setAccessibleDescription(prompt);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
