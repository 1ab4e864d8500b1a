#pragma once

#include <QString>

// The tag reader: given a file name, decides whether the file is an MPEG
// audio file and offers the fields of its ID3v1 tag as text. A reader lives
// for one use: create it, set the file name, read the fields, drop it. It
// keeps no open file and no buffer; every setFilename reads the file anew
// (one stat, one open, one 128-byte read, one close).
class Mp3TagReader {
public:
    // The file name exactly as last set.
    QString Filename() const { return m_filename; }
    // Stores the name and loads its tag. All six fields are emptied first;
    // they stay empty for a name that fails the MPEG check, for a file under
    // 128 bytes and for a file whose last 128 bytes are no tag. Returns
    // false only when the file passed the check but could not be opened or
    // read; `error`, when given, then receives the reason.
    bool setFilename(const QString &sPassFilename, QString *error = nullptr);

    // The fields with spaces removed at both ends (NUL bytes stay).
    QString Title() const;
    QString Artist() const;
    QString Genre() const; // the genre byte in decimal, empty without a tag
    QString Album() const;
    QString Year() const;
    QString Comment() const;
    // True when the last file set ended in an ID3v1 tag, even one whose
    // fields are all blank.
    bool hasTag() const { return !m_genre.isEmpty(); }

    // Removes spaces (U+0020 only) from both ends.
    static QString trimSpaces(const QString &text);
    // The check setFilename makes before it reads: an existing regular file
    // whose name contains ".mp3", ".mp2" or ".mp1" anywhere, ignoring case.
    static bool isMpegFile(const QString &fileName);

private:
    // True for an existing regular file whose name contains ".mp3", ".mp2"
    // or ".mp1" anywhere, ignoring case. `size` receives its length.
    static bool IsMpegFile(const QString &fileName, qint64 *size);
    void clearFields();

    QString m_filename;
    QString m_title;
    QString m_artist;
    QString m_album;
    QString m_comment;
    QString m_year;
    QString m_genre;
};
