// kovra-file-picker --open|--save [--title T] [--filter F]... [--name N] [--folder D]
//                   [--suffix S] [--suffix-from-filter yes] [--transient-for XID]
// Shows the file dialog over the window XID of the calling program, prints
// the chosen path and name filter, one a line, and exits 0; exits 1 when
// cancelled, 2 on a usage error.
#include "pickerprocess.h"
#include "qtcommondialog.h"

#include <QApplication>
#include <QWindow>
#include <cstdio>
#include <memory>

int main(int argc, char **argv) {
    // Read before Qt sees them: Qt takes --title and --name as its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    quint64 transientFor = 0;
    const std::optional<FileRequest> request =
        PickerProcess::parseArguments(arguments, &transientFor);
    if (!request) {
        std::fputs("usage: kovra-file-picker --open|--save [--title T] [--filter F]... "
                   "[--name N] [--folder D] [--suffix S] [--transient-for XID]\n",
                   stderr);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovra"));
    std::unique_ptr<QWindow> caller;
    if (transientFor)
        caller.reset(QWindow::fromWinId(WId(transientFor)));
    const std::optional<FileChoice> choice = QtCommonDialog::pick(nullptr, *request, caller.get());
    if (!choice)
        return 1;
    const QByteArray out = PickerProcess::output(*choice);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
