#pragma once

#include <QString>

namespace kovra {

// Text boxes, hidden fields and list lines never hold a NUL character: text
// put into them ends before its first NUL.
namespace TextField {
inline QString beforeNul(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
} // namespace TextField

} // namespace kovra
