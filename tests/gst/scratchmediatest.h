#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GStreamer's midiparse 1.22 spins for ever on the status byte F4 in a track.
inline const QByteArray SpinningMidi("MThd\0\0\0\6\0\0\0\1\1\340MTrk\0\0\0\2\0\364", 24);

// A test that writes its own media and playlists into a folder of its own.
class ScratchMediaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const QString &name, const QByteArray &bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString playlist(const QStringList &entries) {
        return write("list.m3u", (entries.join('\n') + '\n').toUtf8());
    }

    QTemporaryDir m_dir;
};
