#pragma once

// Reading and writing skin files on disk; the format itself is in skintext.h.
// Each file is opened, read or written completely, and closed in one call.

#include "skintext.h"

#include <QString>
#include <optional>

// Reads the file at `path` and cuts it (SliceSkinBytes). No value when the
// file cannot be opened or read, is no regular file (a pipe, a device, a
// folder), has no lines or is too short; the reason,
// for people, in *error. Only the first MaxSkinFileBytes bytes are read: a
// picture name longer than that names no file anyway.
std::optional<SkinSlices> SliceSkinText(const QString &path, QString *error = nullptr);
constexpr qint64 MaxSkinFileBytes = 1 << 20;

// Writes SkinFileBytes(skinText) to `path`, creating or replacing the file.
// The new file takes the old one's place only once it is completely written,
// so a failure leaves an existing file as it was. False, with the reason in
// *error, on failure.
bool WriteSkinFile(const QString &path, const QString &skinText, QString *error = nullptr);
