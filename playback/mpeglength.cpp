#include "mpeglength.h"

#include "sharedlibrary.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mpg123.h>

bool MpegLength::isMpegName(const QString &fileName) {
    static const char *const suffixes[] = {".mp3", ".mp2", ".mp1", ".mpa", ".mpga"};
    for (const char *suffix : suffixes)
        if (fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// libmpg123 is opened on the first scan rather than linked: the player
// starts without it, and by the time a file is opened GStreamer's decoder
// has usually loaded it already. The names go through the header's macros
// (large file variants), so that each is looked up as the header means it.
#define KOVRA_MPG123_FUNCTIONS(F)                                                                  \
    F(mpg123_new)                                                                                  \
    F(mpg123_delete)                                                                               \
    F(mpg123_param)                                                                                \
    F(mpg123_replace_reader_handle)                                                                \
    F(mpg123_open_handle)                                                                          \
    F(mpg123_getformat)                                                                            \
    F(mpg123_scan)                                                                                 \
    F(mpg123_length)                                                                               \
    F(mpg123_close)
#define KOVRA_MPG123_NAME(name) #name
#define KOVRA_MPG123_EXPANDED_NAME(name) KOVRA_MPG123_NAME(name)

struct Mpg123 {
#define KOVRA_MPG123_MEMBER(name) decltype(&::name) name = nullptr;
    KOVRA_MPG123_FUNCTIONS(KOVRA_MPG123_MEMBER)
#undef KOVRA_MPG123_MEMBER
};

bool lookUp(const SharedLibrary &library, Mpg123 &m) {
#define KOVRA_MPG123_LOOKUP(name) library.resolve(m.name, KOVRA_MPG123_EXPANDED_NAME(name)) &&
    return KOVRA_MPG123_FUNCTIONS(KOVRA_MPG123_LOOKUP) true;
#undef KOVRA_MPG123_LOOKUP
}

const LazyLibrary<Mpg123> mpg123Library("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL, lookUp);

// The library's functions, or null when it cannot be opened.
const Mpg123 *mpg123() {
    return mpg123Library.get();
}

// The file mapped into memory: mpg123 reads frame by frame, and a read()
// per frame made the scan of a 10-minute file cost twice what it does now.
struct MappedFile {
    const uchar *data = nullptr;
    qint64 size = 0;
    qint64 offset = 0;
    const std::atomic<bool> *cancelled = nullptr;

    // A cancelled scan reads an error, which ends mpg123_scan.
    static mpg123_ssize_t read(void *handle, void *buffer, size_t bytes) {
        auto *file = static_cast<MappedFile *>(handle);
        if (file->cancelled->load(std::memory_order_relaxed))
            return -1;
        const qint64 count = std::min<qint64>(qint64(bytes), file->size - file->offset);
        std::memcpy(buffer, file->data + file->offset, size_t(count));
        file->offset += count;
        return mpg123_ssize_t(count);
    }
    static off_t seek(void *handle, off_t offset, int whence) {
        auto *file = static_cast<MappedFile *>(handle);
        const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->offset : file->size;
        const qint64 target = base + qint64(offset);
        if (target < 0 || target > file->size)
            return -1;
        file->offset = target;
        return off_t(target);
    }
};

} // namespace

const std::atomic<bool> &MpegLength::notCancelled() {
    static const std::atomic<bool> never{false};
    return never;
}

std::optional<double> MpegLength::scan(const QString &fileName,
                                       const std::atomic<bool> &cancelled) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    MappedFile mapped{file.map(0, file.size()), file.size(), 0, &cancelled};
    if (!mapped.data)
        return std::nullopt;
    const Mpg123 *m = mpg123();
    if (!m)
        return std::nullopt;
    int error = MPG123_OK;
    mpg123_handle *handle = m->mpg123_new(nullptr, &error);
    if (!handle)
        return std::nullopt;
    // ADD_FLAGS keeps the default gapless flag, so the LAME tag's delay and
    // padding are taken off as the decoder in the pipeline does.
    m->mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::optional<double> seconds;
    if (m->mpg123_replace_reader_handle(handle, MappedFile::read, MappedFile::seek, nullptr) ==
            MPG123_OK &&
        m->mpg123_open_handle(handle, &mapped) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (m->mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            m->mpg123_scan(handle) == MPG123_OK) {
            const off_t samples = m->mpg123_length(handle);
            // Garbage can yield a "length" of a few negative samples.
            if (samples > 0 && !cancelled)
                seconds = double(samples) / double(rate);
        }
        m->mpg123_close(handle);
    }
    m->mpg123_delete(handle);
    return seconds;
}
