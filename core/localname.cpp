/*
 * Carries file names between raw bytes and QString without losing the bytes that are no UTF-8.
 * decode() walks the bytes, takes each valid sequence as text and turns any other byte into a lone
 * low surrogate; encode() finds those surrogates and writes the bytes back. fileUri()
 * percent-encodes what encode() gives, and fromUri() undoes the percent-encoding before it calls
 * decode(). display() recognises escapes by the same test as encode(), so the two must change
 * together.
 */
#include "localname.h"

#include <sys/stat.h>

namespace LocalName {
namespace {

// Added to the byte itself, so 0xE9 becomes U+DCE9; only bytes from 0x80 up are escaped, as an
// ASCII byte is always a valid sequence.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at `at`, or 0 when none starts there.
int sequenceLength(const QByteArray &bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upward only code points past
    // U+10FFFF, so they are no lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts as 2, then becomes 0x82 and 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past Unicode are no UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString decode(const QByteArray &bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = sequenceLength(bytes, at);
        if (length == 0) {
            name += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes.at(at))));
            // One byte only: the bytes after it may begin a valid sequence.
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QByteArray encode(const QString &name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        // A low surrogate after a high one is half of a real character, not an escape: U+1F480 is
        // D83D DC80 and must reach toUtf8() whole.
        const bool escaped = u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF &&
                             !(i > 0 && name.at(i - 1).isHighSurrogate());
        if (!escaped)
            continue;
        bytes += QStringView(name).mid(start, i - start).toUtf8();
        bytes += char(u - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(name).mid(start).toUtf8();
    return bytes;
}

QString fileUri(const QString &path) {
    QString uri = QStringLiteral("file://");
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : encode(path)) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            uri += QLatin1Char(c);
        } else {
            uri += QLatin1Char('%');
            uri += QLatin1Char(hex[byte >> 4]);
            uri += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return uri;
}

std::optional<QString> fromUri(const QString &uri) {
    if (!uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return std::nullopt;
    QStringView rest = QStringView(uri).mid(5);
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0)
            return std::nullopt;
        const QStringView host = rest.left(slash);
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        rest = rest.mid(slash);
    }
    if (!rest.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QByteArray bytes;
    const QByteArray raw = rest.toUtf8();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        // A query or fragment is no part of a file's name.
        if (c == '?' || c == '#')
            break;
        // A percent sign without two hex digits behind it stays as it is. The escapes give bytes,
        // not characters, so %C3%A9 joins into one letter in decode() while a lone %E9 becomes
        // U+DCE9.
        if (c == '%' && i + 2 < raw.size()) {
            const int high = hexValue(QLatin1Char(raw.at(i + 1)));
            const int low = hexValue(QLatin1Char(raw.at(i + 2)));
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += c;
    }
    // A %00 would end the name early in a system call that takes a C string.
    if (bytes.contains('\0'))
        return std::nullopt;
    return decode(bytes);
}

QString display(const QString &name) {
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t u = shown.at(i).unicode();
        if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF &&
            !(i > 0 && shown.at(i - 1).isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString fileName(const QString &path) {
    // Without a slash lastIndexOf() gives -1, so the whole path is returned; a path ending in one
    // gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isFile(const QString &path) {
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    struct stat st {};
    return ::stat(encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace LocalName
