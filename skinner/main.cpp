#include "commandline.h"
#include "displaycheck.h"
#include "qtdialogbindings.h"
#include "skinmakerwindow.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and usage errors need no display.
    const skinner::CommandLine command = skinner::CommandLine::parse(arguments);
    if (command.action() != skinner::CommandLine::Action::Run) {
        std::fputs(command.output().toLocal8Bit().constData(),
                   command.action() == skinner::CommandLine::Action::Usage ? stderr : stdout);
        return command.exitCode();
    }
    if (!haveGraphicalDesktop("kovraskinner"))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KovraSkinner"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.KovraSkinner"));
    QtDialogBindings bindings;
    skinner::SkinMakerWindow form(bindings);
    form.show();
    return QApplication::exec();
}
