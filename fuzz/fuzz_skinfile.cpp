// The skin reader on arbitrary file contents: joining the lines, cutting the
// slices and reading the colours from them.
#include "skintext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const std::optional<QString> joined = JoinSkinLines(bytes);
    const std::optional<SkinSlices> slices = SliceSkinBytes(bytes);
    if (slices.has_value() != (joined && joined->toStdU32String().size() >= 24))
        std::abort();
    if (slices) {
        if (slices->foreground.toStdU32String().size() != 11 ||
            slices->background.toStdU32String().size() != 11)
            std::abort();
        (void)ColorFromText(slices->foreground);
        (void)ColorFromText(slices->background);
        (void)ColorFromText(slices->pictureName);
    }
    // The whole text as one literal, as a preview reads a state field.
    const QString text = QString::fromUtf8(bytes);
    const std::optional<qint32> colour = ColorFromText(text);
    if (colour && MakeColorLiteral(*colour).size() == 10 &&
        ColorFromText(MakeColorLiteral(*colour)) != colour)
        std::abort();
    return 0;
}
