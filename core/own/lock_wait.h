#pragma once

#include <filesystem>
#include <memory>

#include "core/own/file_store.h"

namespace grymka::file_store {

// An open lock file, not yet locked; each platform's file implements it. Closing it lets the
// lock go.
class LockFile : public Lock {
public:
    // Takes the lock when nobody holds it, without waiting; false when another holds it. Throws
    // SaveError on any other failure.
    virtual bool tryLock() = 0;
};

// Takes `file`'s lock, trying again every few milliseconds while another process holds it,
// until `deadline`; then closes it and throws SaveError naming `ownFile` and saying that another
// program is saving it. No thread is started and nothing is left behind: a save that gives up
// holds no file open. (A saver that takes the lock again and again could be missed between two
// tries; a save takes milliseconds, the wait seconds.)
std::unique_ptr<Lock> lockWithin(std::unique_ptr<LockFile> file, Deadline deadline,
                                 const std::filesystem::path& ownFile);

}  // namespace grymka::file_store
