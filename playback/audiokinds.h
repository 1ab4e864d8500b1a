#pragma once

#include <QFileInfo>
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

// Files whose rich tags (ID3v2, APE, Vorbis comments, MP4 atoms) name the
// song: MPEG audio and the compressed kinds, by suffix in any case. Wave,
// MIDI and Unix sound files keep to what their own rules show.
inline bool carriesRichTags(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mp3") || suffix == QLatin1String("mp2") ||
           compressedSuffixes().contains(suffix);
}

// The GStreamer plugins that play the kinds above and the original ones, and
// put the sound out: all that Kovra loads of GStreamer (PluginRegistry). A
// kind whose plugin is not installed fails as a missing plugin does.
inline QStringList gstreamerPlugins() {
    return {// playbin, typefinding, files, conversion and the volume
            QStringLiteral("coreelements"), QStringLiteral("playback"),
            QStringLiteral("typefindfunctions"), QStringLiteral("audioconvert"),
            QStringLiteral("audioresample"), QStringLiteral("volume"),
            // ReplayGain and the equalizer, in the filter bin
            QStringLiteral("replaygain"), QStringLiteral("equalizer"),
            // the desktop's sound server or device
            QStringLiteral("autodetect"), QStringLiteral("pulseaudio"), QStringLiteral("pipewire"),
            QStringLiteral("alsa"),
            // wave, Unix sound
            QStringLiteral("wavparse"), QStringLiteral("auparse"),
            // MPEG audio and its ID3v2 and APE tags
            QStringLiteral("audioparsers"), QStringLiteral("mpg123"), QStringLiteral("id3demux"),
            QStringLiteral("apetag"),
            // MIDI
            QStringLiteral("midi"), QStringLiteral("fluidsynthmidi"),
            // FLAC, Ogg Vorbis, Opus, MPEG-4 audio
            QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("vorbis"),
            QStringLiteral("opus"), QStringLiteral("isomp4"), QStringLiteral("faad"),
            // internet radio: HTTP(S), its ICY titles, and a station's
            // playlist fetched into memory
            QStringLiteral("soup"), QStringLiteral("icydemux"), QStringLiteral("app")};
}

} // namespace AudioKinds
