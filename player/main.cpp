#include "commandline.h"
#include "displaycheck.h"
#include "fonts.h"
#include "form1.h"
#include "instancehandover.h"
#include "playerdesktop.h"
#include "realbindings.h"
#include "startplaylist.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and usage errors need no display.
    const CommandLine command = CommandLine::parse(arguments);
    if (command.action() != CommandLine::Action::Run) {
        std::fputs(command.output().toLocal8Bit().constData(),
                   command.action() == CommandLine::Action::Usage ? stderr : stdout);
        return command.exitCode();
    }
    for (const QString &warning : command.warnings())
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    if (!haveGraphicalDesktop("kovra"))
        return 1;
    // Start-up work that does not need the display runs on a second core
    // while Qt connects to it: fontconfig reads its configuration and font
    // caches, then the image decoders are made ready for the built-in skin.
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovra"));
    fontconfig.join();
    const std::optional<QString> toOpen = StartPlaylist::target(command.files());
    if (toOpen && InstanceHandover::handOver(QDBusConnection::sessionBus(), *toOpen))
        return 0;
    std::thread decoders([] { Form1::builtInPicture(); });
    Fonts::install();
    RealBindings bindings;
    Form1 form(bindings);
    PlayerDesktop::integrate(form); // desktop entry and MPRIS
    decoders.join();
    form.show();
    // Once the window is up, as if its Open had been confirmed with the file.
    if (toOpen)
        QTimer::singleShot(0, &form, [&form, file = *toOpen] { form.openFile(file); });
    return QApplication::exec();
}
