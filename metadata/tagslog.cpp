/*
 * Defines the tag logging category, which by default prints warnings and worse.
 */
#include "tagslog.h"

Q_LOGGING_CATEGORY(kovraTags, "kovra.tags", QtWarningMsg)
