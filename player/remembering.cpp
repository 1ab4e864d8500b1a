#include "remembering.h"

#include "form1.h"
#include "rememberedsettings.h"
#include "soundsettings.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace kovra {

namespace {
constexpr int kPlaceSettleMs = 500;
}

Remembering::Remembering(Form1 &form, RememberedSettings &settings, QObject *parent)
    : QObject(parent), m_form(form), m_settings(settings) {
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(kPlaceSettleMs);
    connect(&m_placeTimer, &QTimer::timeout, this, &Remembering::keepPlace);
    connect(&form, &Form1::skinLoaded, this,
            [this](const QString &file) { m_settings.setSkinFile(file); });
    connect(&form, &Form1::volumeChanged, this, [this](int value) { m_settings.setVolume(value); });
    connect(&form, &Form1::loopChanged, this, [this](bool loop) { m_settings.setLoop(loop); });
    connect(&form.sound(), &SoundSettings::changed, this,
            [this](const SoundChoice &sound) { m_settings.setSound(sound); });
    connect(&form, &Form1::moved, this, [this](QPoint place) {
        m_place = place;
        if (m_settings.remembering())
            m_placeTimer.start();
    });
    form.setRemembering(this);
}

Remembering::~Remembering() {
    // The last move of a drag just before the end.
    if (m_placeTimer.isActive())
        keepPlace();
    m_form.setRemembering(nullptr);
}

bool Remembering::on() const {
    return m_settings.remembering();
}

void Remembering::setOn(bool on) {
    if (on) {
        // What holds now; the skin only if one loaded in this run.
        m_settings.setVolume(m_form.volume());
        m_settings.setLoop(m_form.looping());
        m_settings.setSound(m_form.sound().choice());
        m_settings.setWindowPosition(m_form.pos());
    }
    m_settings.setRemembering(on);
}

void Remembering::keepPlace() {
    m_placeTimer.stop();
    if (m_place)
        m_settings.setWindowPosition(*m_place);
}

bool Remembering::onAScreen(QPoint place, QSize size) {
    const QPoint middle = QRect(place, size).center();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(middle))
            return true;
    return false;
}

void Remembering::applyAtStart() {
    if (!m_settings.remembering())
        return;
    if (const std::optional<QString> skin = m_settings.skinFile())
        m_form.loadSkinFile(*skin);
    if (const std::optional<int> volume = m_settings.volume())
        m_form.stepVolume(*volume - m_form.volume());
    if (const std::optional<bool> loop = m_settings.loop(); loop && *loop != m_form.looping())
        m_form.Label8_Click();
    if (const std::optional<SoundChoice> sound = m_settings.sound())
        m_form.sound().setChoice(*sound);
    const std::optional<QPoint> place = m_settings.windowPosition();
    if (place && QGuiApplication::platformName() == QLatin1String("xcb") &&
        onAScreen(*place, m_form.size()))
        m_form.move(*place);
}

} // namespace kovra
