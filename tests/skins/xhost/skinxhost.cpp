// Shows the player window on a real X server for the x_*_check.py scripts
// and loads a skin when told to: the first skin named on the command line,
// then the next at each "load". Protocol on stdin/stdout,
// one line each:
//   -> "shown <window id>"   <- "load"   -> "loaded"   <- "quit"
#include "fakebindings.h"
#include "fonts.h"
#include "playerwindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace kovra;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: skinxhost SKIN.kvs...\n");
        return 2;
    }
    QStringList skins;
    for (int i = 1; i < argc; ++i)
        skins << QString::fromLocal8Bit(argv[i]);
    Fonts::install();
    FakeBindings fake;
    PlayerWindow form(fake);
    form.move(50, 40);
    form.show();

    QTextStream out(stdout);
    QTimer::singleShot(300, [&] { out << "shown " << form.winId() << Qt::endl; });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        const QByteArray command = QByteArray(line, n > 0 ? int(n) : 0).trimmed();
        if (command == "load") {
            const QString skin = skins.size() > 1 ? skins.takeFirst() : skins.first();
            fake.dialog("skinDialog").answers.push_back(FakeCommonDialog::Answer::file(skin));
            form.loadSkin();
            // Let the new size and shape reach the server.
            QTimer::singleShot(300, [&] { out << "loaded" << Qt::endl; });
        } else {
            app.quit();
        }
    });
    return app.exec();
}
