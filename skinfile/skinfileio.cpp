#include "skinfileio.h"

#include <QFile>
#include <QSaveFile>

std::optional<SkinSlices> SliceSkinText(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.read(MaxSkinFileBytes);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    file.close();
    return SliceSkinBytes(bytes, error);
}

bool WriteSkinFile(const QString &path, const QString &skinText, QString *error) {
    const QByteArray bytes = SkinFileBytes(skinText);
    QSaveFile file(path);
    // Without a direct-write fallback: when the new file cannot be made
    // beside the old one, the save fails rather than truncating the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
