#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PlaybackThread;

// The lengths of a playlist's entries, once known, and the exact length
// scans of MPEG entries on a worker of their own. A scan is cancelled when
// the playlist or the generation of the caller's jobs moves on; its result
// comes back on the playback thread only while this lives, and never for
// an index the current playlist does not have. Used on the playback thread.
class LengthCache {
public:
    // Exact seconds of an MPEG audio file, or no value; it gives up soon
    // after `cancelled` turns true.
    using Scan = std::function<std::optional<double>(const QString &fileName,
                                                     const std::atomic<bool> &cancelled)>;

    LengthCache(PlaybackThread &thread, Scan scan);
    ~LengthCache(); // a scan under way is cancelled and ends first
    LengthCache(const LengthCache &) = delete;
    LengthCache &operator=(const LengthCache &) = delete;

    void reset(int entries); // all unknown; scans under way are cancelled
    int size() const { return int(m_lengths.size()); }
    bool has(int index) const { return index >= 0 && index < size(); }
    std::optional<double> &operator[](int index) { return m_lengths[size_t(index)]; }
    // Whether the file's length is taken from a scan.
    bool scans(const QString &fileName) const;
    // Scans the entry; `then` gets the result on the playback thread while
    // `stillWanted` holds and the index is one of the playlist's.
    void scan(int index, const QString &fileName, std::function<bool()> stillWanted,
              std::function<void(std::optional<double>)> then);
    void cancelScans();

private:
    PlaybackThread &m_thread;
    Scan m_scan;
    std::unique_ptr<PlaybackThread> m_scanner; // made on the first scan
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::optional<double>> m_lengths;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
