#pragma once

#include "songinfo.h"

#include <QByteArray>
#include <QString>

// Picks a song's cover from the pictures its tags hold, offered in stored
// order: the one marked as the front cover wins, and when none is marked
// (many taggers leave the type at "other") the first picture stands for it.
class CoverChoice {
public:
    void offer(const QByteArray &data, const QString &mimeType, bool front);
    // Puts the chosen picture, if any, into `info`; a picture stored without
    // its type gets the type its bytes tell.
    void storeIn(SongInfo &info) const;

private:
    QByteArray m_data;
    QString m_mimeType;
    bool m_front = false;
};
