// The tag record on arbitrary bytes: parsing never reads outside the input,
// a parsed tag renders back to the same 128 bytes, and texts typed by a user
// always render to fields of exactly their width.
#include "id3tag.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const auto tag = Id3Tag::parse(bytes);
    if (tag.has_value() != (size == Id3Tag::Size && Id3Tag::hasHeader(bytes)))
        std::abort();
    if (tag) {
        if (tag->toBytes() != bytes)
            std::abort();
        // Every byte survives the way through text.
        const Id3TagBody &b = tag->body;
        const Id3TagBody again =
            Id3TagBody::fromTexts(Id3Tag::textFromBytes(b.title), Id3Tag::textFromBytes(b.artist),
                                  Id3Tag::textFromBytes(b.album), Id3Tag::textFromBytes(b.year),
                                  Id3Tag::textFromBytes(b.comment), b.genre);
        if (!(again == b))
            std::abort();
    }

    // The input as UTF-16 text, with any unpaired surrogates it may hold.
    const QString text(reinterpret_cast<const QChar *>(data), static_cast<qsizetype>(size / 2));
    for (int width : {0, 1, 4, 30}) {
        const QByteArray field = Id3Tag::fieldFromText(text, width);
        if (field.size() != width)
            std::abort();
    }
    const Id3TagBody body = Id3TagBody::fromTexts(text, text, text, text, text, 0);
    if (body.toBytes().size() != Id3TagBody::Size)
        std::abort();
    return 0;
}
