#include "displaycheck.h"
#include "fonts.h"
#include "form1.h"
#include "playerdesktop.h"
#include "playerwindowcontrol.h"
#include "realbindings.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char **argv) {
    if (!haveGraphicalDesktop("kovra"))
        return 1;
    // Start-up work that does not need the display runs on a second core
    // while Qt connects to it: fontconfig reads its configuration and font
    // caches, then the image decoders are made ready for the built-in skin.
    std::thread fontconfig([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovra"));
    fontconfig.join();
    std::thread decoders([] { kovra::Form1::builtInPicture(); });
    kovra::Fonts::install();
    kovra::RealBindings bindings;
    kovra::Form1 form(bindings);
    // The desktop layer on top of the window: keys, drops, screen reader
    // texts, the desktop entry and MPRIS.
    kovra::PlayerWindowControl control(form);
    PlayerDesktop desktop(control, control.desktopWindow());
    desktop.integrate();
    decoders.join();
    form.show();
    return QApplication::exec();
}
