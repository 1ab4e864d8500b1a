#pragma once

#include <QLoggingCategory>

// Files whose tags cannot be read, and what TagLib said about them.
Q_DECLARE_LOGGING_CATEGORY(kovraTags)
