#pragma once

#include <QString>

// Songs tagged at build time by tests/metadata/make-tag-fixtures.sh (see the
// README.md there).
inline QString taggedFile(const QString &name) {
    return QStringLiteral(KOVRA_TEST_DATA_DIR "/tagged/") + name;
}
