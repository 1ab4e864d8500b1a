#include "playerdesktop.h"

#include "clicklabel.h"
#include "filedrop.h"
#include "form1.h"
#include "mprisservice.h"
#include "playerkeys.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>

PlayerDesktop::PlayerDesktop(Form1 *form) : QObject(form), m_form(form) {
    new PlayerKeys(form, form->mp3p());
    new FileDrop(form, FileDrop::playerSuffixes(), 1,
                 [form](const QStringList &paths) { form->openFile(paths.first()); });
    // The labels' texts are their accessible names, and Qt tells screen
    // readers when they change; the descriptions say what they are.
    if (QWidget *status = form->findChild<QWidget *>(QStringLiteral("Label9")))
        status->setAccessibleDescription(QStringLiteral("Playback status"));
    if (QWidget *counter = form->findChild<QWidget *>(QStringLiteral("Label17")))
        counter->setAccessibleDescription(QStringLiteral("Seconds played of the song's length"));
}

bool PlayerDesktop::integrate(Form1 &form) {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.Kovra"));
    auto *desktop = form.findChild<PlayerDesktop *>();
    if (!desktop)
        desktop = new PlayerDesktop(&form);
    if (desktop->m_mpris)
        return true;
    auto *mpris = new MprisService(*desktop, desktop);
    if (!mpris->start()) {
        delete mpris;
        return false;
    }
    // The status tick's rhythm: the bus hears of a change when the window does.
    if (auto *timer = form.findChild<QTimer *>(QStringLiteral("Timer2")))
        mpris->followTimer(timer);
    desktop->m_mpris = mpris;
    return true;
}

std::optional<qint32> PlayerDesktop::playState() {
    return m_form->mp3p().playState();
}

QString PlayerDesktop::fieldText(const char *name) const {
    const QWidget *field = m_form->findChild<QWidget *>(QLatin1String(name));
    return field ? field->property("text").toString() : QString();
}

MediaControl::Track PlayerDesktop::track() {
    Track track;
    track.file = m_form->currentFile();
    if (track.file.isEmpty())
        return track;
    track.title = fieldText("txtTitle");
    track.artist = fieldText("txtArtist");
    track.album = fieldText("txtAlbum");
    track.length = m_form->mp3p().duration();
    return track;
}

std::optional<double> PlayerDesktop::position() {
    return m_form->mp3p().position();
}

int PlayerDesktop::volume() {
    const auto *scroll = m_form->findChild<QScrollBar *>(QStringLiteral("HScroll1"));
    return scroll ? scroll->value() : -5;
}

void PlayerDesktop::click(const char *label) {
    if (auto *button = m_form->findChild<ClickLabel *>(QLatin1String(label)))
        button->click();
}

void PlayerDesktop::play() {
    click("Label4");
}

void PlayerDesktop::pause() {
    click("Label2");
}

void PlayerDesktop::stop() {
    click("Label5");
}

void PlayerDesktop::quit() {
    click("Label11");
}

void PlayerDesktop::openFile(const QString &path) {
    m_form->openFile(path);
}

void PlayerDesktop::raise() {
    if (m_form->isMinimized())
        m_form->showNormal();
    m_form->raise();
    m_form->activateWindow();
}
