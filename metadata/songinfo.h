#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a song's rich tags say about it. Empty text, a zero year or track and
// an empty cover mean the tags do not say.
struct SongInfo {
    QString title;
    QString artist;
    QString album;
    int year = 0;
    int track = 0;
    // As the file states it, when it does: encoder delay and priming are not
    // taken off (an M4A of AAC reads some 23 ms long, an MP3 up to two frames).
    std::optional<qint64> lengthMs;
    QByteArray coverBytes; // the front cover, as stored
    QString coverMimeType; // e.g. "image/jpeg"; empty without a cover

    // True when no tag field is set (the length alone is no tag).
    bool isUntagged() const {
        return title.isEmpty() && artist.isEmpty() && album.isEmpty() && year == 0 && track == 0 &&
               coverBytes.isEmpty();
    }
};
