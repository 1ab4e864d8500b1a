#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Loads a skin picture: bitmap (.bmp, .dib), GIF, JPEG, icon, cursor,
// Windows metafile, enhanced metafile, PNG, WebP and SVG, recognised by their
// contents. PNG, WebP and SVG pictures with transparency of their own keep
// it as an alpha channel (their outline follows it); every other picture
// comes back opaque.
// A picture that cannot be decoded, or whose decoding would need more than
// kMaxImageBytes, comes back as a null image, the same as a missing file;
// so does a file that is no regular file or is larger than kMaxFileBytes.
class PictureLoader {
public:
    static constexpr qint64 kMaxImageBytes = qint64(256) << 20;
    // Files larger than this are no picture worth reading whole.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;

    enum class Kind { Unknown, Raster, Wmf, Emf, Svg };

    static QImage loadFile(const QString &path);
    static QImage loadData(const QByteArray &data);
    static Kind kindOf(const QByteArray &data);
};
