#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kovra {

namespace {
const QString kTimes = QStringLiteral("Times New Roman");
const QString kImpact = QStringLiteral("Impact");
} // namespace

void Fonts::install() {
    QFont::insertSubstitutions(kTimes, QStringList{QStringLiteral("Liberation Serif"),
                                                   QStringLiteral("Tinos"),
                                                   QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(kImpact, QStringList{QStringLiteral("DejaVu Sans Condensed"),
                                                    QStringLiteral("Liberation Sans Narrow"),
                                                    QStringLiteral("DejaVu Sans")});
}

QFont Fonts::timesNewRoman(qreal pointSize, bool bold) {
    QFont font(kTimes);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // The stand-in has the same advances but rounds a pixel wider at this
    // size, enough to clip the last letter of captions laid out to fit.
    // Asked once: each lookup runs fontconfig's substitutions again, and
    // the window makes its fonts one by one at start.
    static const bool haveTimes = QFontDatabase::hasFamily(kTimes);
    if (!haveTimes)
        font.setLetterSpacing(QFont::PercentageSpacing, 96);
    return font;
}

QFont Fonts::impact(qreal pointSize) {
    QFont font(kImpact);
    font.setPointSizeF(pointSize);
    static const bool haveImpact = QFontDatabase::hasFamily(kImpact);
    if (!haveImpact)
        font.setBold(true);
    return font;
}

} // namespace kovra
