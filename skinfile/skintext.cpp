#include "skintext.h"

#include <charconv>
#include <cmath>

namespace {

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

bool isDecimalDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u <= u'9')
        return u - u'0';
    return (u | 0x20) - u'a' + 10;
}

double readHex(const QString &s, int i) {
    // Leading zeros carry no value; up to eight significant digits are a
    // 32-bit two's-complement value, more are their plain (too large) value.
    quint64 bits = 0;
    double whole = 0;
    int significant = 0;
    for (; i < s.size() && isHexDigit(s[i]); ++i) {
        const int v = hexValue(s[i]);
        if (significant > 0 || v != 0)
            ++significant;
        whole = whole * 16 + v;
        if (significant <= 8)
            bits = bits * 16 + quint64(v);
    }
    // A "&" after the digits only closes the literal; nothing follows it.
    if (significant <= 8)
        return double(qint32(quint32(bits)));
    return whole;
}

double readDecimal(const QString &s, int i) {
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    std::string intDigits, fracDigits;
    for (; i < s.size() && isDecimalDigit(s[i]); ++i)
        intDigits += char(s[i].unicode());
    if (i < s.size() && s[i] == u'.')
        for (++i; i < s.size() && isDecimalDigit(s[i]); ++i)
            fracDigits += char(s[i].unicode());
    if (intDigits.empty() && fracDigits.empty())
        return 0;
    std::string number = intDigits.empty() ? std::string("0") : intDigits;
    if (!fracDigits.empty())
        number += "." + fracDigits;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large, or too close to zero, for a double.
        const bool large = intDigits.find_first_not_of('0') != std::string::npos;
        value = large ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

QString MakeColorLiteral(qint32 color) {
    const QString digits = QString::number(quint32(color), 16).toUpper();
    if (digits.size() > 7)
        return QString();
    return QStringLiteral("&H") + digits.rightJustified(7, QLatin1Char('0')) + QLatin1Char('&');
}

QString PictureNameFromPath(const QString &path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ComposeSkinText(const QString &foreground, const QString &background,
                        const QString &pictureName) {
    return foreground + QStringLiteral("\r\n") + background + QStringLiteral("\r\n") + pictureName;
}

QByteArray SkinFileBytes(const QString &skinText) {
    return (skinText + QStringLiteral("\r\n")).toUtf8();
}

std::optional<QString> JoinSkinLines(const QByteArray &bytes) {
    // CR and LF never occur inside a UTF-16 surrogate pair, so the lines can
    // be found in UTF-16 units.
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty())
        return std::nullopt;
    QString joined;
    joined.reserve(text.size() + 2);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\r'), i);
        const qsizetype stop = lineEnd < 0 ? text.size() : lineEnd;
        joined.append(QStringView(text).sliced(i, stop - i));
        joined.append(QLatin1String("\r\n"));
        i = stop;
        if (i < text.size()) { // at the CR; a CR LF is one line end
            ++i;
            if (i < text.size() && text[i] == QLatin1Char('\n'))
                ++i;
        }
    }
    joined.chop(2);
    return joined;
}

namespace {

// The UTF-16 index of the character (code point) `n`, counted from 0, or -1
// when the text has fewer characters.
qsizetype indexOfCharacter(const QString &text, qsizetype n) {
    qsizetype i = 0;
    for (; n > 0 && i < text.size(); --n)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                                : 1;
    return n == 0 && i <= text.size() ? i : -1;
}

} // namespace

std::optional<SkinSlices> SliceSkinBytes(const QByteArray &bytes, QString *error) {
    const std::optional<QString> joined = JoinSkinLines(bytes);
    if (!joined) {
        if (error)
            *error = QStringLiteral("The skin file is empty.");
        return std::nullopt;
    }
    const qsizetype at12 = indexOfCharacter(*joined, 12);
    const qsizetype at24 = at12 < 0 ? -1 : indexOfCharacter(joined->sliced(at12), 12);
    if (at24 < 0) {
        if (error)
            *error = QStringLiteral("The skin file is too short.");
        return std::nullopt;
    }
    const QString tail = joined->sliced(at12);
    SkinSlices slices;
    slices.foreground = joined->first(indexOfCharacter(*joined, 11));
    slices.background = tail.first(indexOfCharacter(tail, 11));
    slices.pictureName = tail.sliced(at24);
    return slices;
}

double NumberFromText(const QString &text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    if (s.size() >= 2 && s[0] == u'&' && (s[1] == u'H' || s[1] == u'h'))
        return readHex(s, 2);
    return readDecimal(s, 0);
}

std::optional<qint32> ColorFromText(const QString &text) {
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    const double rounded = std::nearbyint(NumberFromText(text));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return qint32(rounded);
}
