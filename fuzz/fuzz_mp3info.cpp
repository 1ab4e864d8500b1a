// The tag reader and the tag writer on arbitrary file contents. The reader
// must give exactly what the last 128 bytes hold; the writer must keep the
// file's other bytes and leave a tag the reader reads back.
#include "id3module.h"
#include "mp3tagreader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString fuzzFile() {
    // tmpfs where there is one, so that the writer's flush stays cheap.
    static const QString path = [] {
        const QString base = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
        const QString dir = base + QStringLiteral("/kovra-fuzz-mp3info-%1").arg(::getpid());
        QDir().mkpath(dir);
        return dir + "/song.mp3";
    }();
    return path;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

QByteArray readBack(const QString &path) {
    QFile f(path);
    check(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString path = fuzzFile();
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(bytes) == bytes.size());
    }

    Mp3TagReader reader;
    check(reader.setFilename(path));
    const auto tag = size >= Id3Tag::Size ? Id3Tag::parse(bytes.right(Id3Tag::Size)) : std::nullopt;
    if (tag) {
        check(reader.Title() == Mp3TagReader::trimSpaces(Id3Tag::textFromBytes(tag->body.title)));
        check(reader.Comment() ==
              Mp3TagReader::trimSpaces(Id3Tag::textFromBytes(tag->body.comment)));
        check(reader.Genre() == QString::number(tag->body.genre));
    } else {
        check(reader.Title().isEmpty() && reader.Artist().isEmpty() && reader.Album().isEmpty() &&
              reader.Year().isEmpty() && reader.Comment().isEmpty() && reader.Genre().isEmpty());
    }
    for (const QString &field : {reader.Title(), reader.Artist(), reader.Album(), reader.Year()})
        check(!field.startsWith(u' ') && !field.endsWith(u' '));

    // Save the reader's texts (or the input's first bytes as text) back.
    const QString title = tag ? reader.Title() : QString::fromLatin1(bytes.left(40));
    check(Id3Module::SaveTags(path, title, reader.Artist(), reader.Album(), reader.Year(),
                              reader.Comment()));
    const QByteArray after = readBack(path);
    const qsizetype kept = tag ? bytes.size() - Id3TagBody::Size : bytes.size();
    check(after.size() == (tag ? bytes.size() : bytes.size() + Id3Tag::Size));
    check(after.left(kept) == bytes.left(kept));
    check(static_cast<quint8>(after.back()) == (tag ? tag->body.genre : 1));
    Mp3TagReader again;
    check(again.setFilename(path));
    // Every text here is Latin-1, so it comes back as saved: cut to 30.
    check(again.Title() == Mp3TagReader::trimSpaces(title.left(30)));
    check(again.Artist() == reader.Artist() && again.Album() == reader.Album() &&
          again.Year() == reader.Year() && again.Comment() == reader.Comment());
    return 0;
}
