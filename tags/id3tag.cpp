/*
 * Turns raw ID3v1 bytes into fields and back, and text into one-byte characters. Reading checks
 * the "TAG" header and then slices the body at running offsets; writing brings each field to its
 * width first, so the fields after it keep their places. Both directions must keep the same field
 * order. Text typed by the user is cut by characters before it is encoded.
 */
#include "id3tag.h"

#include <cstring>

namespace {
// The array also holds a closing NUL, so its uses pass HeaderSize (3) and not sizeof, which is 4.
constexpr char Header[] = "TAG";

// At width 4, "abcde" becomes "abcd" and "ab" becomes "ab" with two spaces.
QByteArray fitted(const QByteArray &field, int width) {
    QByteArray out = field.left(width);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}
} // namespace

Id3TagBody Id3TagBody::fromTexts(const QString &title, const QString &artist, const QString &album,
                                 const QString &year, const QString &comment, quint8 genre) {
    Id3TagBody body;
    body.title = Id3Tag::fieldFromText(title, TitleWidth);
    body.artist = Id3Tag::fieldFromText(artist, ArtistWidth);
    body.album = Id3Tag::fieldFromText(album, AlbumWidth);
    body.year = Id3Tag::fieldFromText(year, YearWidth);
    body.comment = Id3Tag::fieldFromText(comment, CommentWidth);
    body.genre = genre;
    return body;
}

QByteArray Id3TagBody::toBytes() const {
    QByteArray out;
    out.reserve(Size);
    out += fitted(title, TitleWidth);
    out += fitted(artist, ArtistWidth);
    out += fitted(album, AlbumWidth);
    out += fitted(year, YearWidth);
    out += fitted(comment, CommentWidth);
    out += static_cast<char>(genre);
    return out;
}

std::optional<Id3TagBody> Id3TagBody::fromBytes(const QByteArray &bytes) {
    // This check keeps every slice below, and the genre byte at offset 124, inside the array.
    if (bytes.size() != Size)
        return std::nullopt;
    Id3TagBody body;
    qsizetype at = 0;
    auto take = [&](int width) {
        QByteArray field = bytes.mid(at, width);
        at += width;
        return field;
    };
    body.title = take(TitleWidth);
    body.artist = take(ArtistWidth);
    body.album = take(AlbumWidth);
    body.year = take(YearWidth);
    body.comment = take(CommentWidth);
    body.genre = static_cast<quint8>(bytes.at(at));
    return body;
}

// Compares the bodies as they would be written: a title "a" equals "a" followed by 29 spaces.
bool Id3TagBody::operator==(const Id3TagBody &other) const {
    return toBytes() == other.toBytes();
}

// The size is tested first, so memcmp does not read past a short buffer.
bool Id3Tag::hasHeader(const char *data, qsizetype size) {
    return size >= HeaderSize && std::memcmp(data, Header, HeaderSize) == 0;
}

std::optional<Id3Tag> Id3Tag::parse(const QByteArray &bytes) {
    if (bytes.size() != Size || !hasHeader(bytes))
        return std::nullopt;
    Id3Tag tag;
    // Dereferenced without a test because 128 - 3 leaves the 125 bytes that fromBytes requires.
    tag.body = *Id3TagBody::fromBytes(bytes.mid(HeaderSize));
    return tag;
}

QByteArray Id3Tag::toBytes() const {
    return QByteArray(Header, HeaderSize) + body.toBytes();
}

QString Id3Tag::textFromBytes(const QByteArray &bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray Id3Tag::bytesFromText(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the BMP, one "?"
            out += '?';
        } else if (c.unicode() <= 0xFF) {
            out += static_cast<char>(c.unicode());
        } else {
            out += '?';
        }
    }
    return out;
}

QByteArray Id3Tag::fieldFromText(const QString &text, int width) {
    // Cut by characters, not by UTF-16 units: a character outside the BMP
    // counts once, as it is written once ("?").
    qsizetype units = 0;
    // With width 4, a surrogate pair followed by "abcd" takes 2 + 1 + 1 + 1 = 5 units and becomes
    // "?abc".
    for (int chars = 0; chars < width && units < text.size(); ++chars) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return fitted(bytesFromText(text.left(units)), width);
}
