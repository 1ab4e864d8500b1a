/*
 * Holds one optional length per playlist entry and runs scans on a worker thread made when first
 * needed. scan() posts a job to the worker, which posts the result back to m_thread, where its
 * validity is tested again before `then` runs. Each job keeps the cancel flag that was current
 * when it was queued.
 */
#include "lengthcache.h"

#include "mpeglength.h"
#include "playbackthread.h"

LengthCache::LengthCache(PlaybackThread &thread, Scan scan)
    : m_thread(thread), m_scan(std::move(scan)) {}

LengthCache::~LengthCache() {
    *m_cancelled = true; // a scan under way gives up; its result is dropped
    m_scanner.reset();
}

void LengthCache::reset(int entries) {
    cancelScans();
    m_lengths.assign(size_t(std::max(0, entries)), std::nullopt);
}

bool LengthCache::scans(const QString &fileName) const {
    return m_scan && MpegLength::isMpegName(fileName);
}

void LengthCache::cancelScans() {
    m_cancelled->store(true);
    // Queued jobs still hold the old flag, which stays true; a fresh one lets later scans run.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
}

void LengthCache::scan(int index, const QString &fileName, std::function<bool()> stillWanted,
                       std::function<void(std::optional<double>)> then) {
    if (!m_scanner)
        m_scanner = std::make_unique<PlaybackThread>();
    std::weak_ptr<int> life = m_life;
    m_scanner->post([this, life, fileName, index, cancelled = m_cancelled, scan = m_scan,
                     stillWanted = std::move(stillWanted), then = std::move(then)] {
        if (*cancelled)
            return;
        const std::optional<double> length = scan(fileName, *cancelled);
        if (*cancelled)
            return;
        // m_thread outlives the scanner, which is joined before this goes.
        m_thread.post([this, life, index, length, stillWanted, then] {
            // The life test must come first, since has() reads this object, which may be gone by
            // now.
            if (!life.lock() || !has(index) || !stillWanted())
                return;
            then(length);
        });
    });
}
