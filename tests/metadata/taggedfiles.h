#pragma once

#include <QString>

// Songs tagged at build time by make-tag-fixtures.sh (see README.md).
inline QString taggedFile(const QString &name) {
    return QStringLiteral(KOVRA_TEST_DATA_DIR "/tagged/") + name;
}
