#include "displaycheck.h"
#include "form1.h"
#include "qtdialogbindings.h"

#include <QApplication>

int main(int argc, char **argv) {
    if (!haveGraphicalDesktop("kovraskinner"))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovraSkinner"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.KovraSkinner"));
    QtDialogBindings bindings;
    skinner::Form1 form(bindings);
    form.show();
    return QApplication::exec();
}
