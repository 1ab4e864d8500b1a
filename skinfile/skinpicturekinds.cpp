/*
 * Holds the picture extensions twice, as the dialog's filter text and as a list for testing names,
 * so a new kind has to be added to both. Names are tested without opening the file.
 */
#include "skinpicturekinds.h"

#include <QFileInfo>

QString SkinPictureKinds::pickerFilter() {
    return QStringLiteral("Supported Picture Files|*.bmp; *.dib; *.gif; *.jpg; *.wmf; *.emf; "
                          "*.ico; *.cur|PNG Pictures|*.png|WebP Pictures|*.webp|"
                          "SVG Pictures|*.svg");
}

QStringList SkinPictureKinds::suffixes() {
    // ".jpeg" and ".jpe" are JPEG pictures too, which Kovra reads as well.
    return {QStringLiteral("bmp"), QStringLiteral("dib"),  QStringLiteral("gif"),
            QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
            QStringLiteral("wmf"), QStringLiteral("emf"),  QStringLiteral("ico"),
            QStringLiteral("cur"), QStringLiteral("png"),  QStringLiteral("webp"),
            QStringLiteral("svg")};
}

bool SkinPictureKinds::isSkinPictureName(const QString &path) {
    // Only what follows the last dot counts, so "a.b.PNG" gives "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    return !suffix.isEmpty() && suffixes().contains(suffix);
}
