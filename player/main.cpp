#include "displaycheck.h"
#include "fonts.h"
#include "form1.h"
#include "realbindings.h"

#include <QApplication>

int main(int argc, char **argv) {
    if (!haveGraphicalDesktop("kovra"))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovra"));
    Fonts::install();
    RealBindings bindings;
    Form1 form(bindings);
    form.show();
    return QApplication::exec();
}
