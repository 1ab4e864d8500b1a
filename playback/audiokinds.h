#pragma once

#include <QString>
#include <QStringList>

// The compressed kinds GStreamer decodes beside the original ones: FLAC, Ogg
// Vorbis, Opus and MPEG-4 audio. The dialogs list them after their own
// filters, and the drop targets take them as songs.
namespace AudioKinds {

// Dialog filter entries, without a leading or trailing "|".
inline QString compressedFilter() {
    return QStringLiteral("FLAC Files|*.flac|Ogg and Opus Files|*.ogg; *.oga; *.opus|"
                          "MPEG-4 Audio Files|*.m4a");
}

inline QStringList compressedSuffixes() {
    return {QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("oga"),
            QStringLiteral("opus"), QStringLiteral("m4a")};
}

// The same kinds for the desktop's media controls.
inline QStringList compressedMimeTypes() {
    return {QStringLiteral("audio/flac"), QStringLiteral("audio/x-flac"),
            QStringLiteral("audio/ogg"),  QStringLiteral("audio/x-vorbis+ogg"),
            QStringLiteral("audio/opus"), QStringLiteral("audio/mp4"),
            QStringLiteral("audio/x-m4a")};
}

} // namespace AudioKinds
