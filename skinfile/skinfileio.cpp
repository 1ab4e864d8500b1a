/*
 * Connects the skin text format to the disk: reading is capped in size before the text is cut, and
 * writing replaces the whole file.
 */
#include "skinfileio.h"

#include "regularfile.h"

std::optional<SkinSlices> SliceSkinText(const QString &path, QString *error) {
    const std::optional<QByteArray> bytes = RegularFile::readHead(path, MaxSkinFileBytes, error);
    if (!bytes)
        return std::nullopt;
    return SliceSkinBytes(*bytes, error);
}

bool WriteSkinFile(const QString &path, const QString &skinText, QString *error) {
    return RegularFile::replace(path, SkinFileBytes(skinText), error);
}
