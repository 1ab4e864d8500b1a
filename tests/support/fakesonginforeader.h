#pragma once

#include "songinforeader.h"

#include <QHash>
#include <QStringList>

// A rich-tag reader that answers what the test set for each path (untagged
// for any other) and records every path it was asked to read.
class FakeSongInfoReader : public SongInfoReader {
public:
    QHash<QString, SongInfo> infos;
    QStringList reads;

    SongInfo read(const QString &path) override {
        reads << path;
        return infos.value(path);
    }
};
