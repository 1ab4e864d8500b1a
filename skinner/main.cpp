/*
 * Refuses to start with exit code 1 when there is no graphical desktop, and otherwise shows the
 * window and runs the event loop.
 */
#include "displaycheck.h"
#include "qtdialogbindings.h"
#include "skinmakerwindow.h"

#include <QApplication>

int main(int argc, char **argv) {
    if (!haveGraphicalDesktop("kovraskinner"))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovraSkinner"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.KovraSkinner"));
    QtDialogBindings bindings;
    // The form keeps a reference to the bindings, so they are declared first and destroyed after
    // it.
    skinner::SkinMakerWindow form(bindings);
    form.show();
    return QApplication::exec();
}
