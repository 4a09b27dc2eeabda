#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/own/file_store.h"

namespace grymka::file_store {

// An open lock file, not yet locked; each platform's file implements it. Closing it lets the
// lock go.
class LockFile : public Lock {
public:
    // Takes the lock when nobody holds it; false when another holds it. Throws SaveError on any
    // other failure.
    virtual bool tryLock() = 0;
    // Takes the lock, waiting for as long as another holds it. Throws SaveError.
    virtual void waitForLock() = 0;
};

// Takes `file`'s lock, waiting up to `wait` while another process holds it; then throws
// SaveError naming `ownFile` and saying that another program is saving it. The system's wait
// knows no time limit, so it runs on a thread of its own: a holder that lets go is followed at
// once, in the order the system keeps (polling would let a busy saver take the lock again and
// again before the waiter looks). When the time runs out first, that thread is left behind to
// take the lock and let it go the moment it gets it.
std::unique_ptr<Lock> lockWithin(std::unique_ptr<LockFile> file, std::chrono::milliseconds wait,
                                 const std::filesystem::path& ownFile);

}  // namespace grymka::file_store
