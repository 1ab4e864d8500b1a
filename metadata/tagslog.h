#pragma once

#include <QLoggingCategory>

// Songs whose tags are not read: warnings for tags that lie about their
// sizes; with QT_LOGGING_RULES="kovra.tags.info=true", every file that has
// no tags TagLib reads, and why.
Q_DECLARE_LOGGING_CATEGORY(kovraTags)
