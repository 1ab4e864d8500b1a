#include "taglibsonginforeader.h"

#include "boundedfilestream.h"
#include "coverchoice.h"
#include "logging.h"

#include <climits>

#include <apetag.h>
#include <attachedpictureframe.h>
#include <fileref.h>
#include <flacfile.h>
#include <id3v2header.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <mpegproperties.h>
#include <tag.h>
#include <xiphcomment.h>

namespace {

QString text(const TagLib::String &value) {
    return QString::fromStdWString(value.toWString());
}

QByteArray bytes(const TagLib::ByteVector &value) {
    return QByteArray(value.data(), static_cast<qsizetype>(value.size()));
}

void offerId3v2(TagLib::ID3v2::Tag *tag, CoverChoice &cover) {
    if (!tag)
        return;
    // ID3v2.2 "PIC" frames come up as "APIC" ones.
    for (TagLib::ID3v2::Frame *frame : tag->frameList("APIC")) {
        auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (picture)
            cover.offer(bytes(picture->picture()), text(picture->mimeType()),
                        picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    }
}

// APE keeps a cover as its file name, a NUL, then the picture.
void offerApe(TagLib::APE::Tag *tag, CoverChoice &cover) {
    if (!tag)
        return;
    const auto &items = tag->itemListMap();
    const auto item = items.find("COVER ART (FRONT)");
    if (item == items.end() || item->second.type() != TagLib::APE::Item::Binary)
        return;
    const QByteArray stored = bytes(item->second.binaryData());
    const qsizetype nul = stored.indexOf('\0');
    if (nul >= 0)
        cover.offer(stored.mid(nul + 1), QString(), true);
}

void offerFlacPictures(const TagLib::List<TagLib::FLAC::Picture *> &pictures, CoverChoice &cover) {
    for (const TagLib::FLAC::Picture *picture : pictures)
        cover.offer(bytes(picture->data()), text(picture->mimeType()),
                    picture->type() == TagLib::FLAC::Picture::FrontCover);
}

void offerMp4(TagLib::MP4::Tag *tag, CoverChoice &cover) {
    if (!tag || !tag->contains("covr"))
        return;
    for (const TagLib::MP4::CoverArt &art : tag->item("covr").toCoverArtList()) {
        QString mimeType;
        switch (art.format()) {
        case TagLib::MP4::CoverArt::JPEG:
            mimeType = QStringLiteral("image/jpeg");
            break;
        case TagLib::MP4::CoverArt::PNG:
            mimeType = QStringLiteral("image/png");
            break;
        case TagLib::MP4::CoverArt::BMP:
            mimeType = QStringLiteral("image/bmp");
            break;
        case TagLib::MP4::CoverArt::GIF:
            mimeType = QStringLiteral("image/gif");
            break;
        default:
            break;
        }
        // MP4 has no picture types: the first one is the cover.
        cover.offer(bytes(art.data()), mimeType, true);
    }
}

void readCover(TagLib::File *file, SongInfo &info) {
    CoverChoice cover;
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
        if (mpeg->hasID3v2Tag())
            offerId3v2(mpeg->ID3v2Tag(), cover);
        if (mpeg->hasAPETag())
            offerApe(mpeg->APETag(), cover);
    } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
        offerFlacPictures(flac->pictureList(), cover);
        if (flac->hasXiphComment())
            offerFlacPictures(flac->xiphComment()->pictureList(), cover);
    } else if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file)) {
        offerMp4(mp4->tag(), cover);
    } else if (auto *xiph = dynamic_cast<TagLib::Ogg::XiphComment *>(file->tag())) {
        // Ogg Vorbis, Opus and Ogg FLAC: pictures in METADATA_BLOCK_PICTURE.
        offerFlacPictures(xiph->pictureList(), cover);
    }
    cover.storeIn(info);
}

// An ID3v2 tag that states more bytes than the whole file holds was cut
// short or lies; TagLib would still take the frames it finds in what is there.
bool hasCutId3v2Tag(TagLib::File *file, long fileLength) {
    auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file);
    return mpeg && mpeg->hasID3v2Tag() &&
           mpeg->ID3v2Tag()->header()->completeTagSize() > static_cast<unsigned long>(fileLength);
}

// The length the file itself states. MPEG audio states one only in a Xing
// or VBRI header; without, TagLib guesses from the first frame's bit rate,
// which for VBR audio is far off, and the frame scan of the binding knows.
std::optional<qint64> statedLength(const TagLib::FileRef &ref) {
    const TagLib::AudioProperties *properties = ref.audioProperties();
    if (!properties || properties->lengthInMilliseconds() <= 0)
        return std::nullopt;
    const auto *mpeg = dynamic_cast<const TagLib::MPEG::Properties *>(properties);
    if (mpeg && !mpeg->xingHeader())
        return std::nullopt;
    return properties->lengthInMilliseconds();
}

} // namespace

namespace {

enum class Pass { Whole, TextOnly };

// One reading of the file. TextOnly passes over blocks that only a huge
// picture fills, and then takes neither a cover nor a length.
std::optional<SongInfo> readTags(const QString &path, Pass pass, bool *overBudget) {
    QString error;
    const std::unique_ptr<BoundedFileStream> stream = BoundedFileStream::open(path, &error);
    if (!stream) {
        qCDebug(kovraTags, "no tags read from %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        return SongInfo{};
    }
    if (pass == Pass::TextOnly)
        stream->skipLargeBlocks();
    SongInfo info;
    {
        const TagLib::FileRef ref(stream.get(), pass == Pass::Whole, TagLib::AudioProperties::Fast);
        if (ref.isNull()) { // no file TagLib knows, or not a valid one
            qCDebug(kovraTags, "no tags read from %s: not a kind of file TagLib reads",
                    qUtf8Printable(path));
            return SongInfo{};
        }
        if (hasCutId3v2Tag(ref.file(), stream->length())) {
            qCWarning(kovraTags,
                      "no tags read from %s: its ID3v2 tag states more bytes than the file has",
                      qUtf8Printable(path));
            return SongInfo{};
        }
        if (const TagLib::Tag *tag = ref.tag()) {
            info.title = text(tag->title());
            info.artist = text(tag->artist());
            info.album = text(tag->album());
            // A year past 9999 or a track past what an int holds is noise.
            info.year = tag->year() <= 9999 ? static_cast<int>(tag->year()) : 0;
            info.track = tag->track() <= INT_MAX ? static_cast<int>(tag->track()) : 0;
        }
        if (pass == Pass::Whole) {
            info.lengthMs = statedLength(ref);
            readCover(ref.file(), info);
        }
    }
    *overBudget = stream->overBudget();
    if (*overBudget)
        return std::nullopt;
    return info;
}

} // namespace

SongInfo TagLibSongInfoReader::read(const QString &path) {
    bool overBudget = false;
    if (std::optional<SongInfo> info = readTags(path, Pass::Whole, &overBudget))
        return *info;
    // Most often one huge picture: the text around it is still the song's.
    if (std::optional<SongInfo> text = readTags(path, Pass::TextOnly, &overBudget)) {
        qCWarning(kovraTags, "no cover read from %s: its tags claim more than %lld bytes",
                  qUtf8Printable(path), static_cast<long long>(BoundedFileStream::ReadBudget));
        return *text;
    }
    qCWarning(kovraTags, "no tags read from %s: its tags claim more than %lld bytes",
              qUtf8Printable(path), static_cast<long long>(BoundedFileStream::ReadBudget));
    return {};
}
