/*
 * Opens a file with TagLib, looks up each loudness value by its key and hands the text to the
 * ReplayGain parsers. A key is sought in the property map first and among the MP4 atoms only when
 * that gives nothing. A missing key ends as an empty text, which the parsers turn into an absent
 * value, so a missing tag and a malformed one look the same to the caller.
 */
#include "replaygaintagreader.h"

#include "logging.h"

#include <QFile>
#include <taglib/fileref.h>
#include <taglib/mp4file.h>
#include <taglib/tpropertymap.h>

namespace {

// Only the first of several values counts; to8Bit(true) gives UTF-8, which fromStdString expects.
QString text(const TagLib::PropertyMap &properties, const char *key) {
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.isEmpty())
        return QString();
    return QString::fromStdString(it->second.front().to8Bit(true));
}

// MP4 freeform atoms under com.apple.iTunes, which TagLib's property map
// leaves out unless it knows their name.
QString freeform(TagLib::File *file, const char *name) {
    // The cast gives null for other kinds of file, so this can be called for any of them.
    auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file);
    if (!mp4 || !mp4->tag())
        return QString();
    const TagLib::MP4::ItemMap &items = mp4->tag()->itemMap();
    for (const auto &item : items) {
        const TagLib::String key = item.first;
        // The atom's key is put in upper case to match any spelling, so `name` has to be in upper
        // case already.
        if (key.upper() == (TagLib::String("----:COM.APPLE.ITUNES:") + name)) {
            const TagLib::StringList values = item.second.toStringList();
            if (!values.isEmpty())
                return QString::fromStdString(values.front().to8Bit(true));
        }
    }
    return QString();
}

} // namespace

ReplayGainTags ReplayGainTagReader::read(const QString &fileName) {
    ReplayGainTags tags;
    const QByteArray name = QFile::encodeName(fileName);
    // False skips the audio properties such as length and bitrate, since only tags are wanted. The
    // file belongs to `ref`, which must outlive the uses of ref.file() below.
    TagLib::FileRef ref(name.constData(), false);
    if (ref.isNull())
        return tags;
    const TagLib::PropertyMap properties = ref.file()->properties();
    auto value = [&](const char *key) {
        QString found = text(properties, key);
        return found.isEmpty() ? freeform(ref.file(), key) : found;
    };
    tags.trackGain = ReplayGain::parseGain(value("REPLAYGAIN_TRACK_GAIN"));
    tags.albumGain = ReplayGain::parseGain(value("REPLAYGAIN_ALBUM_GAIN"));
    tags.trackPeak = ReplayGain::parsePeak(value("REPLAYGAIN_TRACK_PEAK"));
    tags.albumPeak = ReplayGain::parsePeak(value("REPLAYGAIN_ALBUM_PEAK"));
    // Opus keeps its own, against its own reference.
    if (!tags.trackGain)
        tags.trackGain = ReplayGain::parseR128(value("R128_TRACK_GAIN"));
    // Track and album are decided apart: a file may take one from each kind of tag. A gain that
    // failed its check also leads here.
    if (!tags.albumGain)
        tags.albumGain = ReplayGain::parseR128(value("R128_ALBUM_GAIN"));
    qCDebug(kovraPlayback, "ReplayGain of %s: track %s, album %s", name.constData(),
            tags.trackGain ? qPrintable(QString::number(*tags.trackGain)) : "none",
            tags.albumGain ? qPrintable(QString::number(*tags.albumGain)) : "none");
    return tags;
}
