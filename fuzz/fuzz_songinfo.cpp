// The rich-tag reader on arbitrary file contents, under each song kind's
// name (TagLib picks its parser by the name first, then by the content).
// KOVRA_FUZZ_KIND=mp3 (flac, ogg, opus, m4a) keeps to one name. Whatever the
// bytes, the reader returns, and what it returns holds together.
#include "taglibsonginforeader.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
void check(bool ok) {
    if (!ok)
        std::abort();
}

QStringList fuzzFiles() {
    static const QStringList paths = [] {
        // Every unreadable input would say so on the log.
        QLoggingCategory::setFilterRules(QStringLiteral("kovra.tags=false"));
        const QString base = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
        const QString dir = base + QStringLiteral("/kovra-fuzz-songinfo-%1").arg(::getpid());
        QDir().mkpath(dir);
        const QString only = qEnvironmentVariable("KOVRA_FUZZ_KIND");
        QStringList out;
        for (const char *kind : {"mp3", "flac", "ogg", "opus", "m4a"})
            if (only.isEmpty() || only == QLatin1String(kind))
                out << dir + QStringLiteral("/song.") + QLatin1String(kind);
        check(!out.isEmpty());
        return out;
    }();
    return paths;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TagLibSongInfoReader reader;
    for (const QString &path : fuzzFiles()) {
        {
            QFile f(path);
            check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            check(f.write(bytes) == bytes.size());
        }
        const SongInfo info = reader.read(path);
        check(info.year >= 0 && info.year <= 9999 && info.track >= 0);
        check(!info.lengthMs || *info.lengthMs > 0);
        check(info.coverBytes.isEmpty() == info.coverMimeType.isEmpty());
        check(info.coverBytes.size() <= bytes.size());
    }
    return 0;
}
