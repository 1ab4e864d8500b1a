#include "mpeglength.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mpg123.h>

bool MpegLength::isMpegName(const QString &fileName) {
    static const char *const suffixes[] = {".mp3", ".mp2", ".mp1", ".mpa", ".mpga"};
    for (const char *suffix : suffixes)
        if (fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// The file mapped into memory: mpg123 reads frame by frame, and a read()
// per frame made the scan of a 10-minute file cost twice what it does now.
struct MappedFile {
    const uchar *data = nullptr;
    qint64 size = 0;
    qint64 offset = 0;

    static mpg123_ssize_t read(void *handle, void *buffer, size_t bytes) {
        auto *file = static_cast<MappedFile *>(handle);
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

std::optional<double> MpegLength::scan(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    MappedFile mapped{file.map(0, file.size()), file.size(), 0};
    if (!mapped.data)
        return std::nullopt;
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle)
        return std::nullopt;
    // ADD_FLAGS keeps the default gapless flag, so the LAME tag's delay and
    // padding are taken off as the decoder in the pipeline does.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::optional<double> seconds;
    if (mpg123_replace_reader_handle(handle, MappedFile::read, MappedFile::seek, nullptr) ==
            MPG123_OK &&
        mpg123_open_handle(handle, &mapped) == MPG123_OK) {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg123_scan(handle) == MPG123_OK) {
            const off_t samples = mpg123_length(handle);
            // Garbage can yield a "length" of a few negative samples.
            if (samples > 0)
                seconds = double(samples) / double(rate);
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return seconds;
}
