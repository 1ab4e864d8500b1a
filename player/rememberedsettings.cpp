#include "rememberedsettings.h"

#include "localname.h"
#include "posixfile.h"
#include "regularfile.h"
#include "volumescale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

namespace {
Q_LOGGING_CATEGORY(lcSettings, "kovra.settings", QtInfoMsg)

const QString kSkin = QStringLiteral("skin");
const QString kVolume = QStringLiteral("volume");
const QString kLoop = QStringLiteral("loop");
const QString kPosition = QStringLiteral("position");
const QString kScreen = QStringLiteral("screen");
// Four short values; anything far larger is no file of ours.
constexpr qint64 kMaxBytes = 64 * 1024;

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

// mkdir -p, with the errno of the step that failed (0 when it is there):
// QDir::mkpath tells no reason.
int makeFolder(const QString &folder) {
    const QByteArray path = LocalName::encode(QDir::cleanPath(folder));
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? path : path.left(slash);
        struct stat st {};
        if (::stat(step.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        } else if (::mkdir(step.constData(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash < 0)
            return 0;
    }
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
    // Read as any file the user may have put there: a regular file only,
    // never waited on (a pipe in its place would hang the start), capped.
    QString error;
    const std::optional<QByteArray> bytes = RegularFile::read(m_path, kMaxBytes, &error);
    if (!bytes) {
        qCWarning(lcSettings).noquote() << "ignoring" << m_path << error;
        return;
    }
    // QSettings reads only files it opens itself: it is given a private
    // copy of what was read.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(*bytes) != bytes->size() || !copy.flush()) {
        qCWarning(lcSettings).noquote() << "cannot read" << m_path << copy.errorString();
        return;
    }
    const QSettings file(copy.fileName(), QSettings::IniFormat);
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
    const QVariant screen = file.value(kScreen, QString());
    if (position.typeId() == QMetaType::QPoint && screen.typeId() == QMetaType::QString)
        m_windowPlace = WindowPlace{screen.toString(), position.toPoint()};
    if (file.childGroups().contains(QStringLiteral("sound")))
        m_sound = SoundChoice::readFrom(file);
}

std::optional<QByteArray> RememberedSettings::text() const {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString name = scratch.filePath(QStringLiteral("kovra.conf"));
    {
        QSettings file(name, QSettings::IniFormat);
        if (m_skinFile)
            file.setValue(kSkin, *m_skinFile);
        if (m_volume)
            file.setValue(kVolume, *m_volume);
        if (m_loop)
            file.setValue(kLoop, *m_loop);
        if (m_windowPlace) {
            if (!m_windowPlace->screen.isEmpty())
                file.setValue(kScreen, m_windowPlace->screen);
            file.setValue(kPosition, m_windowPlace->position);
        }
        if (m_sound)
            m_sound->writeTo(file);
        file.sync();
        if (file.status() != QSettings::NoError)
            return std::nullopt;
    }
    // Nothing to keep yet is an empty file, which QSettings does not write.
    if (!QFileInfo::exists(name))
        return QByteArray();
    return RegularFile::read(name, kMaxBytes);
}

bool RememberedSettings::write(QString *error) {
    if (!m_remembering)
        return true;
    // Whatever lay there, damaged, unreadable or no file at all, is
    // replaced whole, not merged and never written through.
    const QString folder = QFileInfo(m_path).absolutePath();
    QString reason;
    const std::optional<QByteArray> bytes = text();
    // A pipe, device or folder link in the file's place goes; a link to a
    // regular file is the user's own arrangement and is written through.
    const QByteArray name = LocalName::encode(m_path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode) &&
        (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)))
        ::unlink(name.constData());
    if (const int made = makeFolder(folder))
        reason = PosixFile::errorText(made);
    else if (!bytes)
        reason = QStringLiteral("the settings could not be put into words");
    else if (RegularFile::replace(m_path, *bytes, &reason))
        return true;
    qCWarning(lcSettings).noquote() << "cannot write" << m_path << reason;
    if (error)
        *error = reason;
    return false;
}

bool RememberedSettings::setRemembering(bool on, QString *error) {
    if (on == m_remembering)
        return true;
    m_remembering = on;
    if (on) {
        // What cannot be kept is not promised: remembering stays off.
        if (write(error))
            return true;
        m_remembering = false;
        return false;
    }
    if (!QFile::remove(m_path) && isThere(m_path))
        qCWarning(lcSettings) << "cannot remove" << m_path;
    // The folder was made for this file alone; rmdir leaves it if not empty.
    QDir().rmdir(QFileInfo(m_path).absolutePath());
    return true;
}

void RememberedSettings::setSkinFile(const QString &file) {
    m_skinFile = file;
    write();
}

void RememberedSettings::forgetSkinFile() {
    m_skinFile.reset();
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

void RememberedSettings::setWindowPlace(const WindowPlace &place) {
    m_windowPlace = place;
    write();
}

} // namespace kovra
