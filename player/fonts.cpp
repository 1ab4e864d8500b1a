#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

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
    if (!QFontDatabase::hasFamily(kTimes))
        font.setLetterSpacing(QFont::PercentageSpacing, 96);
    return font;
}

QFont Fonts::impact(qreal pointSize) {
    QFont font(kImpact);
    font.setPointSizeF(pointSize);
    if (!QFontDatabase::hasFamily(kImpact))
        font.setBold(true);
    return font;
}
