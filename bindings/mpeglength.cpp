#include "mpeglength.h"

#include <QFile>
#include <mpg123.h>

bool MpegLength::isMpegName(const QString &fileName) {
    static const char *const suffixes[] = {".mp3", ".mp2", ".mp1", ".mpa", ".mpga"};
    for (const char *suffix : suffixes)
        if (fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<double> MpegLength::scan(const QString &fileName) {
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle)
        return std::nullopt;
    // ADD_FLAGS keeps the default gapless flag, so the LAME tag's delay and
    // padding are taken off as the decoder in the pipeline does.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::optional<double> seconds;
    if (mpg123_open(handle, QFile::encodeName(fileName).constData()) == MPG123_OK) {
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
