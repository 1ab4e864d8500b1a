// The playlist line reader on arbitrary file contents. Every line must be
// free of CR and of trailing spaces, there must be no more lines than line
// ends allow, and lines written back and read again must come out the same.
#include "localtext.h"
#include "playlisttext.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = PlaylistText::linesFromBytes(bytes);

    check(lines.size() <= bytes.count('\r') + 1);
    // Only a file without characters (no bytes, or a byte order mark alone)
    // has no lines.
    check(LocalText::decode(bytes).isEmpty() == lines.isEmpty());
    for (const QString &line : lines) {
        check(!line.contains(u'\r'));
        check(!line.endsWith(u' '));
    }
    check(PlaylistText::linesFromBytes(PlaylistText::bytesFromLines(lines)) == lines);
    return 0;
}
