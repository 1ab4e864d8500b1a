#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The last 125 bytes of an ID3v1 tag: five fixed-width text fields and the
// genre number. Each text field holds exactly its width in bytes, one byte
// per character in ISO-8859-1, so every byte value survives a read and a
// write unchanged.
struct Id3TagBody {
    static constexpr int TitleWidth = 30;
    static constexpr int ArtistWidth = 30;
    static constexpr int AlbumWidth = 30;
    static constexpr int YearWidth = 4;
    static constexpr int CommentWidth = 30;
    static constexpr int Size = 125;

    QByteArray title = QByteArray(TitleWidth, ' ');
    QByteArray artist = QByteArray(ArtistWidth, ' ');
    QByteArray album = QByteArray(AlbumWidth, ' ');
    QByteArray year = QByteArray(YearWidth, ' ');
    QByteArray comment = QByteArray(CommentWidth, ' ');
    quint8 genre = 0;

    // A body from texts as the user typed them: each cut to its field's
    // width in characters and padded with spaces.
    static Id3TagBody fromTexts(const QString &title, const QString &artist, const QString &album,
                                const QString &year, const QString &comment, quint8 genre);
    // Exactly 125 bytes. A field that is not exactly its width (a body put
    // together by hand) is cut or padded with spaces.
    QByteArray toBytes() const;
    // From exactly 125 bytes; nothing for any other size.
    static std::optional<Id3TagBody> fromBytes(const QByteArray &bytes);

    bool operator==(const Id3TagBody &other) const;
};

// The 128-byte ID3v1 tag that ends an MPEG audio file: "TAG" and the body.
struct Id3Tag {
    static constexpr int Size = 128;
    static constexpr int HeaderSize = 3;

    Id3TagBody body;

    // Whether the bytes begin with the capital letters "TAG".
    static bool hasHeader(const char *data, qsizetype size);
    static bool hasHeader(const QByteArray &bytes) {
        return hasHeader(bytes.constData(), bytes.size());
    }
    // The tag held in exactly 128 bytes; nothing when the size is wrong or
    // the header is missing.
    static std::optional<Id3Tag> parse(const QByteArray &bytes);
    QByteArray toBytes() const; // "TAG" + the body, 128 bytes

    // ISO-8859-1 both ways. The text keeps every byte, NUL included. A
    // character outside ISO-8859-1 (or an unpaired surrogate) becomes "?".
    static QString textFromBytes(const QByteArray &bytes);
    static QByteArray bytesFromText(const QString &text);
    // The first `width` characters of the text, encoded and padded with
    // spaces to exactly `width` bytes.
    static QByteArray fieldFromText(const QString &text, int width);
};
