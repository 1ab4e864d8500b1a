#include "desktopcommondialog.h"

#include "pickerprocess.h"
#include "portalfilechooser.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

// The calling window's X id, which both the portal and the picker need to
// put their dialog over it; 0 elsewhere (Wayland, offscreen).
quint64 x11Window(QWidget *parent) {
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    return quint64(parent->window()->winId());
}

// Once another program's dialog is answered the calling window takes the
// keyboard back, with the focus where it was: a window manager hands it to
// whichever window it likes (the player, when a side window asked), and the
// user would go on typing into another window than the one they were in.
void takeKeyboardBack(QWidget *parent) {
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
}

} // namespace

DesktopCommonDialog::DesktopCommonDialog(QWidget *parent, QDBusConnection bus,
                                         QString pickerProgram)
    : QtCommonDialog(parent), m_bus(std::move(bus)), m_pickerProgram(std::move(pickerProgram)) {}

std::optional<FileChoice> DesktopCommonDialog::pickFile(const FileRequest &request) {
    const quint64 window = x11Window(parentWidget());
    if (PortalFileChooser::available(m_bus)) {
        const QString handle = window ? QStringLiteral("x11:%1").arg(window, 0, 16) : QString();
        PortalFileChooser portal(m_bus);
        const FileOutcome outcome = portal.run(request, handle);
        if (outcome.answered) {
            takeKeyboardBack(parentWidget());
            return outcome.choice;
        }
    }
    const FileOutcome outcome = PickerProcess(m_pickerProgram).run(request, window);
    if (outcome.answered) {
        takeKeyboardBack(parentWidget());
        return outcome.choice;
    }
    return pick(parentWidget(), request);
}

std::optional<QString> DesktopCommonDialog::runFileDialog(const FileRequest &request) {
    const std::optional<FileChoice> chosen = pickFile(request);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}
