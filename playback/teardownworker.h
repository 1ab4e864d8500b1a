#pragma once

#include <functional>

// Finishes players on a worker of its own, so that a player's owner never
// waits for its pipeline or its length scan to stop. At exit the work left
// is waited for a short while at most: a pipeline stuck for good does not
// hold up the end of the process.
class TeardownWorker {
public:
    static void finish(std::function<void()> job);
    // Waits up to `timeoutMs` for everything handed over so far; true when
    // all of it is done.
    static bool waitIdle(int timeoutMs);
};
