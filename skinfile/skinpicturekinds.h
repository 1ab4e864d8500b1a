#pragma once

#include <QString>
#include <QStringList>

// The kinds of picture a skin may name, as both programs know them: Kovra
// decodes each of them (by its contents), and KovraSkinner offers them in its
// picture dialog and takes no other, judging a picture by its name alone.
namespace SkinPictureKinds {

// The picture dialog's filter: the original entry first, then the kinds
// added since, each an entry of its own.
QString pickerFilter();

// The name's extensions, in lower case, without the dot.
QStringList suffixes();

// Whether the file name, by its extension in any case, names a picture of
// one of these kinds. A name without an extension names none.
bool isSkinPictureName(const QString &path);

} // namespace SkinPictureKinds
