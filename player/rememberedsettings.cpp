#include "rememberedsettings.h"

#include "volumescale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

namespace kovra {

namespace {
Q_LOGGING_CATEGORY(lcSettings, "kovra.settings")

const QString kSkin = QStringLiteral("skin");
const QString kVolume = QStringLiteral("volume");
const QString kLoop = QStringLiteral("loop");
const QString kPosition = QStringLiteral("position");

bool isThere(const QString &path) {
    const QFileInfo info(path);
    // A link that leads nowhere readable is still the user's file.
    return info.exists() || info.isSymLink();
}

// QSettings hands back "true"/"false" as text and does not judge it; any
// other text is no answer.
std::optional<bool> boolean(const QVariant &value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    if (value.toString() == QLatin1String("true"))
        return true;
    if (value.toString() == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> integer(const QVariant &value) {
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int)
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool onTheBar(int value) {
    return value >= VolumeScale::Minimum && value <= VolumeScale::Maximum;
}

} // namespace

QString RememberedSettings::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kovra/kovra.conf");
}

RememberedSettings::RememberedSettings(QString path) : m_path(std::move(path)) {
    m_remembering = isThere(m_path);
    if (m_remembering)
        read();
}

void RememberedSettings::read() {
    QFile probe(m_path);
    if (!probe.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "ignoring" << m_path << probe.errorString();
        return;
    }
    probe.close();
    const QSettings file(m_path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(lcSettings) << "ignoring" << m_path << "which is damaged";
        return;
    }
    const QVariant skin = file.value(kSkin);
    if (skin.typeId() == QMetaType::QString && !skin.toString().isEmpty())
        m_skinFile = skin.toString();
    if (const std::optional<int> volume = integer(file.value(kVolume)); volume && onTheBar(*volume))
        m_volume = volume;
    m_loop = boolean(file.value(kLoop));
    const QVariant position = file.value(kPosition);
    if (position.typeId() == QMetaType::QPoint)
        m_windowPosition = position.toPoint();
    if (file.childGroups().contains(QStringLiteral("sound")))
        m_sound = SoundChoice::readFrom(file);
}

void RememberedSettings::write() {
    if (!m_remembering)
        return;
    // Whatever lay there, damaged or unreadable, is replaced, not merged.
    QFile::remove(m_path);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        qCWarning(lcSettings) << "cannot make the folder of" << m_path;
        return;
    }
    QSettings file(m_path, QSettings::IniFormat);
    file.clear();
    if (m_skinFile)
        file.setValue(kSkin, *m_skinFile);
    if (m_volume)
        file.setValue(kVolume, *m_volume);
    if (m_loop)
        file.setValue(kLoop, *m_loop);
    if (m_windowPosition)
        file.setValue(kPosition, *m_windowPosition);
    if (m_sound)
        m_sound->writeTo(file);
    file.sync();
    if (file.status() != QSettings::NoError)
        qCWarning(lcSettings) << "cannot write" << m_path;
}

void RememberedSettings::setRemembering(bool on) {
    if (on == m_remembering)
        return;
    m_remembering = on;
    if (on) {
        write();
        return;
    }
    if (!QFile::remove(m_path) && isThere(m_path))
        qCWarning(lcSettings) << "cannot remove" << m_path;
    // The folder was made for this file alone; rmdir leaves it if not empty.
    QDir().rmdir(QFileInfo(m_path).absolutePath());
}

void RememberedSettings::setSkinFile(const QString &file) {
    m_skinFile = file;
    write();
}

void RememberedSettings::setVolume(int barValue) {
    if (!onTheBar(barValue))
        return;
    m_volume = barValue;
    write();
}

void RememberedSettings::setLoop(bool loop) {
    m_loop = loop;
    write();
}

void RememberedSettings::setSound(const SoundChoice &sound) {
    m_sound = sound;
    write();
}

void RememberedSettings::setWindowPosition(QPoint position) {
    m_windowPosition = position;
    write();
}

} // namespace kovra
