#pragma once

// Puts a 5 MB front cover into an MP3's ID3v2 tag, as a tagger would with
// TagLib: 5 MB of noise behind a JPEG signature stand in for the picture.
// Whatever tags the file had stay.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>

inline bool addLargeCover(const QString &mp3) {
    QByteArray cover(5 * 1024 * 1024, '\0');
    QRandomGenerator random(5);
    random.fillRange(reinterpret_cast<quint32 *>(cover.data()), cover.size() / 4);
    cover.replace(0, 4, QByteArray("\xff\xd8\xff\xe0", 4));
    TagLib::MPEG::File file(QFile::encodeName(mp3).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    tag->setTitle("Benchmark title");
    tag->setArtist("Benchmark artist");
    auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
    tag->addFrame(picture);
    return file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone);
}
