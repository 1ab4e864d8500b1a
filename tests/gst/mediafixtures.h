#pragma once

#include "polluntil.h"

#include <QString>

// Fixtures made by tests/media at build time (names and lengths are listed
// in tests/media/README.md).
inline QString mediaFile(const QString &name) {
    return QStringLiteral(KOVRA_TEST_DATA_DIR "/media/") + name;
}
