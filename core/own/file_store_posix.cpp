/*
 * Implements the file store on POSIX. It takes an exclusive flock on a lock file, creates and
 * fully writes a file with the chosen permissions, renames it over the target and fsyncs the
 * folder. Each failure throws SaveError naming the own file, or the target for a rename.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/files/file_reason.h"
#include "core/own/file_store.h"
#include "core/own/lock_wait.h"
#include "core/own/own_file.h"

namespace grymka::file_store {

namespace {

// Reads errno as a generic_category code and describes it as a write failure.
[[noreturn]] void fail(const std::filesystem::path& ownFile, int error) {
    throw SaveError(ownFile,
                    describe(std::error_code(error, std::generic_category()), FileAccess::Write));
}

class FlockFile final : public LockFile {
public:
    FlockFile(int fd, std::filesystem::path ownFile) : fd_(fd), ownFile_(std::move(ownFile)) {}
    ~FlockFile() override { ::close(fd_); }  // closing lets the lock go
    FlockFile(const FlockFile&) = delete;
    FlockFile& operator=(const FlockFile&) = delete;

    bool tryLock() override {
        for (;;) {
            // LOCK_NB keeps each try from blocking, so lockWithin controls the wait and its
            // deadline; an EINTR goes round the loop again.
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                return true;
            }
            if (errno == EWOULDBLOCK) {
                return false;
            }
            if (errno != EINTR) {
                fail(ownFile_, errno);
            }
        }
    }

private:
    int fd_;
    std::filesystem::path ownFile_;
};

class PosixNewFile final : public NewFile {
public:
    PosixNewFile(int fd, std::filesystem::path ownFile) : fd_(fd), ownFile_(std::move(ownFile)) {}
    ~PosixNewFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    PosixNewFile(const PosixNewFile&) = delete;
    PosixNewFile& operator=(const PosixNewFile&) = delete;

    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            // write may take only part of the buffer. For example, with 10 bytes and 4 written,
            // the next pass sends the remaining 6.
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail(ownFile_, errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void flushAndClose() override {
        if (::fsync(fd_) != 0) {
            fail(ownFile_, errno);
        }
        // fd_ becomes -1 before close, so the destructor never closes it a second time, even when
        // close fails and throws.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            fail(ownFile_, errno);
        }
    }

private:
    int fd_;
    std::filesystem::path ownFile_;
};

}  // namespace

std::unique_ptr<Lock> lock(const std::filesystem::path& lockFile,
                           const std::filesystem::path& ownFile, Deadline deadline) {
    // O_CREAT lets the first save make the lock file, with 0666 less the umask. O_CLOEXEC keeps
    // the descriptor, and with it the lock, out of child processes.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        fail(ownFile, errno);
    }
    return lockWithin(std::make_unique<FlockFile>(fd, ownFile), deadline, ownFile);
}

std::unique_ptr<NewFile> create(const std::filesystem::path& file,
                                const std::filesystem::path& ownFile,
                                std::optional<std::filesystem::perms> mode) {
    // For example, owner read-write and group read give 0640, which the mask keeps; no mode gives
    // 0666 with the umask applied.
    const auto bits = mode ? static_cast<mode_t>(*mode & std::filesystem::perms::mask) : 0666;
    const int fd = ::open(file.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, bits);
    if (fd < 0) {
        fail(ownFile, errno);
    }
    // The descriptor has an owner before fchmod, so a throw still closes it.
    auto created = std::make_unique<PosixNewFile>(fd, ownFile);
    // Set again, before the first byte: the umask may have taken bits away, and a file left by
    // an earlier crash keeps the mode it had.
    if (mode && ::fchmod(fd, bits) != 0) {
        fail(ownFile, errno);
    }
    return created;
}

void replace(const std::filesystem::path& from, const std::filesystem::path& to, Deadline) {
    // rename swaps the name in one step within a file system. The deadline is not used here
    // because there is no retry.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail(to, errno);
    }
}

void syncFolder(const std::filesystem::path& folder, const std::filesystem::path& ownFile) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(ownFile, errno);
    }
    const int result = ::fsync(fd);
    // errno is kept before close, which may change it.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename has happened all the same.
    if (result != 0 && error != EINVAL && error != EROFS) {
        fail(ownFile, error);
    }
}

}  // namespace grymka::file_store
