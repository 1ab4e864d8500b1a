#include "commandline.h"
#include "displaycheck.h"
#include "fonts.h"
#include "instancehandover.h"
#include "localname.h"
#include "playerdesktop.h"
#include "playerwindow.h"
#include "playerwindowcontrol.h"
#include "realbindings.h"
#include "rememberedsettings.h"
#include "remembering.h"
#include "startplaylist.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <thread>

// glibc gives each thread that allocates an arena of its own (up to eight
// per core); GStreamer's streaming threads, Qt's and D-Bus's would each keep
// one with its free space. Two arenas keep the player's private memory about
// half a megabyte smaller at no measurable cost in CPU. A setting of the
// user's (MALLOC_ARENA_MAX, GLIBC_TUNABLES) is left alone.
static void limitMallocArenas() {
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") &&
        !qEnvironmentVariableIsSet("GLIBC_TUNABLES"))
        mallopt(M_ARENA_MAX, 2);
}

int main(int argc, char **argv) {
    limitMallocArenas();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << LocalName::decode(argv[i]); // file names are bytes, not always UTF-8
    // Help, version and usage errors need no display.
    const kovra::CommandLine command = kovra::CommandLine::parse(arguments);
    if (command.action() != kovra::CommandLine::Action::Run) {
        std::fputs(command.output().toLocal8Bit().constData(),
                   command.action() == kovra::CommandLine::Action::Usage ? stderr : stdout);
        return command.exitCode();
    }
    for (const QString &warning : command.warnings())
        std::fprintf(stderr, "%s\n", LocalName::encode(warning).constData());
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
    // A Kovra runs already: it gets the files, or only comes to the front
    // when none of those named is there. Never a second window for them.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if ((toOpen || command.missingFiles()) && InstanceHandover::running(bus)) {
        if (!toOpen && !command.files().isEmpty()) {
            std::fputs("kovra: cannot hand the files over to the running Kovra\n", stderr);
            return 1;
        }
        switch (InstanceHandover::handOver(bus, toOpen.value_or(QString()))) {
        case InstanceHandover::Result::HandedOver:
            return command.missingFiles() ? 1 : 0;
        case InstanceHandover::Result::Failed:
            std::fputs("kovra: cannot hand the files over to the running Kovra\n", stderr);
            return 1;
        case InstanceHandover::Result::NoneRunning:
            break; // it just ended: this one starts
        }
    }
    std::thread decoders([] { kovra::PlayerWindow::builtInPicture(); });
    kovra::Fonts::install();
    kovra::RealBindings bindings;
    kovra::PlayerWindow form(bindings);
    // The desktop layer on top of the window: drops, screen reader
    // texts, the desktop entry and MPRIS.
    kovra::PlayerWindowControl control(form);
    PlayerDesktop desktop(control, control.desktopWindow());
    desktop.integrate();
    decoders.join();
    // Settings are looked at only if the user once asked for them to be
    // kept; what was kept is on the window before it first shows.
    kovra::RememberedSettings settings;
    kovra::Remembering remembering(form, settings);
    remembering.applyAtStart();
    form.show();
    // Once the window is up, as if its Open had been confirmed with the file.
    if (toOpen)
        QTimer::singleShot(0, &form, [&control, file = *toOpen] { control.openFile(file); });
    return QApplication::exec();
}
