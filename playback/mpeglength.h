#pragma once

#include <QString>
#include <atomic>
#include <optional>

// The exact length of an MPEG audio file (layers I to III), from a scan of
// every frame. A VBR file without a Xing header says nothing about its
// length up front, and an estimate from the first frames' bit rate can be off
// by many seconds.
class MpegLength {
public:
    // True for the names the player treats as MPEG audio (.mp3, .mp2, ...).
    static bool isMpegName(const QString &fileName);
    // Seconds of decoded audio after encoder delay and padding are removed
    // (when the file says how much), or no value if no frame is found or
    // `cancelled` turned true during the scan.
    static std::optional<double> scan(const QString &fileName,
                                      const std::atomic<bool> &cancelled = notCancelled());

private:
    static const std::atomic<bool> &notCancelled();
};
