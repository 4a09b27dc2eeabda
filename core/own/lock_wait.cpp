#include "core/own/lock_wait.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/dictionary/file_reason.h"
#include "core/own/own_file.h"

namespace grymka::file_store {

namespace {

// The lock file, shared with the waiting thread until the lock is handed over.
class HandedOver final : public Lock {
public:
    explicit HandedOver(std::shared_ptr<LockFile> file) : file_(std::move(file)) {}

private:
    std::shared_ptr<LockFile> file_;
};

struct Waiting {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool givenUp = false;
    std::exception_ptr failure;
    std::shared_ptr<LockFile> file;
};

}  // namespace

std::unique_ptr<Lock> lockWithin(std::unique_ptr<LockFile> file, std::chrono::milliseconds wait,
                                 const std::filesystem::path& ownFile) {
    if (file->tryLock()) {
        return file;
    }
    auto waiting = std::make_shared<Waiting>();
    waiting->file = std::move(file);
    try {
        std::thread([waiting] {
            std::exception_ptr failure;
            try {
                waiting->file->waitForLock();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(waiting->mutex);
            waiting->finished = true;
            waiting->failure = failure;
            if (waiting->givenUp) {
                waiting->file.reset();  // nobody wants it any more: let go at once
            }
            waiting->done.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        throw SaveError(ownFile, describe(error.code(), FileAccess::Write));
    }
    std::unique_lock lock(waiting->mutex);
    if (!waiting->done.wait_for(lock, wait, [&] { return waiting->finished; })) {
        waiting->givenUp = true;
        throw SaveError(ownFile, describe(FileReason::SavingElsewhere, FileAccess::Write));
    }
    if (waiting->failure) {
        std::rethrow_exception(waiting->failure);
    }
    return std::make_unique<HandedOver>(std::move(waiting->file));
}

}  // namespace grymka::file_store
