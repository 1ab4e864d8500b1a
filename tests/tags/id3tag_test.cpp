/*
 * Checks the conversion between a 128-byte ID3v1 tag and its parts, in memory and without files.
 * Id3Tag::parse() splits the bytes into header and Id3TagBody, fromTexts() builds a body from
 * texts, and toBytes() renders either again. One Latin-1 character is one byte and the field
 * widths are fixed, so the offsets hold whatever the texts are.
 */
#include "id3tag.h"

#include "tagfiles.h"

#include <gtest/gtest.h>

TEST(Id3Tag, EveryByteValueSurvivesParseTextAndRender) {
    // Two tags whose bodies together hold every byte value 0..255.
    for (int start : {0, 125, 250}) {
        QByteArray bytes("TAG");
        // Starting at 0 and 125 covers 0 to 249; starting at 250 covers 250 to 255, then the mask
        // wraps round to 0 and goes on to 118.
        for (int i = 0; i < Id3TagBody::Size; ++i)
            bytes += static_cast<char>((start + i) & 0xFF);
        const auto tag = Id3Tag::parse(bytes);
        ASSERT_TRUE(tag);
        Id3TagBody again = Id3TagBody::fromTexts(
            Id3Tag::textFromBytes(tag->body.title), Id3Tag::textFromBytes(tag->body.artist),
            Id3Tag::textFromBytes(tag->body.album), Id3Tag::textFromBytes(tag->body.year),
            Id3Tag::textFromBytes(tag->body.comment), tag->body.genre);
        // Only the body is set, so the "TAG" in front must come from Id3Tag itself.
        Id3Tag rendered;
        rendered.body = again;
        EXPECT_EQ(rendered.toBytes(), bytes) << "start " << start;
    }
}

TEST(Id3Tag, ParseNeedsExactly128BytesWithCapitalHeader) {
    const QByteArray good = TagFiles::tag("Song");
    struct Case {
        const char *what;
        QByteArray bytes;
        bool parsed;
    };
    const Case cases[] = {
        {"a tag", good, true},
        {"127 bytes", good.left(127), false},
        {"129 bytes", good + 'x', false},
        {"lower case", TagFiles::tag("Song", "A", "B", "1", "C", 0, "tag"), false},
        {"mixed case", TagFiles::tag("Song", "A", "B", "1", "C", 0, "TaG"), false},
        {"NUL in header", TagFiles::tag("Song", "A", "B", "1", "C", 0, QByteArray("TA\0", 3)),
         false},
    };
    for (const Case &c : cases) {
        const auto tag = Id3Tag::parse(c.bytes);
        EXPECT_EQ(tag.has_value(), c.parsed) << c.what;
        if (tag) {
            EXPECT_EQ(tag->toBytes(), c.bytes) << c.what;
        }
    }
}

TEST(Id3Tag, FieldsAreCutByCharactersAndPaddedWithSpaces) {
    struct Case {
        const char *what;
        QString text;
        int width;
        QByteArray bytes;
    };
    // The width counts characters, not UTF-16 units: the two units of U+1F600 give one "?", which
    // leaves room for "ab" out of "abc" in a field of 3.
    const Case cases[] = {
        {"empty", QString(), 4, "    "},
        {"shorter", QStringLiteral("ab"), 4, "ab  "},
        {"five into four", QStringLiteral("19999"), 4, "1999"},
        {"31 into 30", QString(31, u'x'), 30, QByteArray(30, 'x')},
        {"Latin-1", QStringLiteral("\u00e9\u00ff"), 4, "\xe9\xff  "},
        {"outside Latin-1", QStringLiteral("\u20ac1"), 4, "?1  "},
        // One character outside the BMP is one "?", counted once.
        {"surrogate pair", QStringLiteral("\U0001F600abc"), 3, "?ab"},
        {"lone surrogate", QString(QChar(0xD800)) + u'a', 4, "?a  "},
        {"leading spaces kept", QStringLiteral("  a"), 4, "  a "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Id3Tag::fieldFromText(c.text, c.width), c.bytes) << c.what;
}

TEST(Id3Tag, BodyIsAlways125BytesInFieldOrder) {
    Id3TagBody body = Id3TagBody::fromTexts("T", "Ar", "Al", "2001", "C", 255);
    const QByteArray bytes = body.toBytes();
    ASSERT_EQ(bytes.size(), Id3TagBody::Size);
    // The offsets add up the widths 30, 30, 30, 4 and 30, which puts the genre at 124.
    EXPECT_EQ(bytes.mid(0, 30), TagFiles::field("T", 30));
    EXPECT_EQ(bytes.mid(30, 30), TagFiles::field("Ar", 30));
    EXPECT_EQ(bytes.mid(60, 30), TagFiles::field("Al", 30));
    EXPECT_EQ(bytes.mid(90, 4), "2001");
    EXPECT_EQ(bytes.mid(94, 30), TagFiles::field("C", 30));
    EXPECT_EQ(static_cast<quint8>(bytes.at(124)), 255);

    // Fields of the wrong size, as a hand-built body may have them.
    body.title = QByteArray(40, 'x');
    // toBytes() fits the fields again: 40 characters are cut to 30 and "1" is padded to 4, so the
    // fields behind them do not shift.
    body.year = "1";
    const QByteArray fitted = body.toBytes();
    ASSERT_EQ(fitted.size(), Id3TagBody::Size);
    EXPECT_EQ(fitted.mid(0, 30), QByteArray(30, 'x'));
    EXPECT_EQ(fitted.mid(90, 4), "1   ");
    EXPECT_FALSE(Id3TagBody::fromBytes(bytes.left(124)));
}
