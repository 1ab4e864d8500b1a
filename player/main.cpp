#include "displaycheck.h"
#include "fonts.h"
#include "form1.h"
#include "playerdesktop.h"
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
    std::thread decoders([] { Form1::builtInPicture(); });
    Fonts::install();
    RealBindings bindings;
    Form1 form(bindings);
    PlayerDesktop::integrate(form); // desktop entry and MPRIS
    decoders.join();
    form.show();
    return QApplication::exec();
}
