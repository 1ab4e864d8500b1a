// The skin picture loader on arbitrary bytes. The first byte picks the path:
// the loader's own recognition of the kind, or one of the two metafile
// renderers directly (they read declared extents and records of any size).
#include "emfrenderer.h"
#include "pictureloader.h"
#include "wmfrenderer.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QImage image;
    switch (data[0] % 3) {
    case 0:
        image = PictureLoader::loadData(bytes);
        break;
    case 1:
        image = WmfRenderer::render(bytes, PictureLoader::kMaxImageBytes);
        break;
    default:
        image = EmfRenderer::render(bytes, PictureLoader::kMaxImageBytes);
        break;
    }
    if (!image.isNull() &&
        qint64(image.width()) * image.height() * 4 > PictureLoader::kMaxImageBytes)
        abort(); // the bound was passed
    return 0;
}
