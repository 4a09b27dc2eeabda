/*
 * Polls tryLock with a pause that doubles from 2 ms up to 50 ms (2, 4, 8, 16, 32, 50, 50… ms),
 * never sleeping past the deadline. On timeout, unwinding destroys the LockFile and closes it.
 */
#include "core/own/lock_wait.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/files/file_reason.h"
#include "core/own/own_file.h"

namespace grymka::file_store {

std::unique_ptr<Lock> lockWithin(std::unique_ptr<LockFile> file, Deadline deadline,
                                 const std::filesystem::path& ownFile) {
    auto pause = std::chrono::milliseconds(2);
    while (!file->tryLock()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            throw SaveError(ownFile, describe(FileReason::SavingElsewhere, FileAccess::Write));
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return file;
}

}  // namespace grymka::file_store
