#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <tiostream.h>

// A read-only TagLib stream over one regular file that never hands out more
// than the file holds nor more than a fixed budget in all. Tag headers state
// sizes of their own; a hostile one may claim far more than is there, and
// this is what keeps such a claim from becoming an allocation or a long scan.
class BoundedFileStream : public TagLib::IOStream {
public:
    // Bytes one file may have read in all: room for a large cover and the
    // scans TagLib makes for the audio properties.
    static constexpr qint64 ReadBudget = 32 * 1024 * 1024;

    // Opens `path` when it names a regular file (no folder, device, socket
    // or pipe; a pipe is never waited on). `error`, when given, receives why
    // it was not opened.
    static std::unique_ptr<BoundedFileStream> open(const QString &path, QString *error = nullptr);
    ~BoundedFileStream() override;

    // True once a read was refused for going beyond the budget: what TagLib
    // made of the file is then not to be trusted.
    bool overBudget() const { return m_overBudget; }

    // Blocks larger than this are what only a picture (or the audio) is.
    static constexpr qint64 LargeBlock = 4 * 1024 * 1024;
    // From now on a block larger than LargeBlock is passed over, read as
    // empty, so that the text of tags around a huge picture can still be
    // read. skipped() tells that one was.
    void skipLargeBlocks() { m_skipLarge = true; }
    bool skipped() const { return m_skipped; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector &data) override;
    void insert(const TagLib::ByteVector &data, unsigned long start = 0,
                unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    void clear() override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

private:
    BoundedFileStream(int fd, QByteArray name, qint64 size);

    int m_fd;
    QByteArray m_name;
    qint64 m_size;
    qint64 m_position = 0;
    qint64 m_budget = ReadBudget;
    bool m_overBudget = false;
    bool m_skipLarge = false;
    bool m_skipped = false;
};
