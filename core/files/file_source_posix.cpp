/*
 * Opens a dictionary file on POSIX and reads it as a ByteSource. openRegularFile refuses
 * non-regular files on the opened descriptor, then hands the descriptor to PosixFileSource, which
 * owns it and closes it once, on destruction.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/files/byte_source.h"
#include "core/files/load_error.h"

namespace grymka {

namespace {

class PosixFileSource final : public ByteSource {
public:
    PosixFileSource(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    ~PosixFileSource() override { ::close(fd_); }
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

    // Retries a read cut short by a signal (EINTR); any other failure throws ReadFailed carrying
    // errno. A return of 0 is the end of the file.
    std::size_t read(char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, capacity);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                throw LoadError(LoadProblem::ReadFailed, file_,
                                std::error_code(errno, std::generic_category()));
            }
        }
    }

private:
    int fd_;
    std::filesystem::path file_;
};

}  // namespace

std::unique_ptr<ByteSource> openRegularFile(const std::filesystem::path& file) {
    // O_NONBLOCK keeps a FIFO from blocking the open; the type is checked on the opened
    // descriptor, so the file cannot be swapped between the check and the read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const std::error_code error(errno, std::generic_category());
        throw LoadError(openProblem(error), file, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // errno is saved before close(), which may change it.
        const std::error_code error(errno, std::generic_category());
        ::close(fd);
        throw LoadError(LoadProblem::OpenFailed, file, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // A folder gets its own problem; a FIFO, a device or a socket is NotRegular.
        throw LoadError(S_ISDIR(info.st_mode) ? LoadProblem::IsFolder : LoadProblem::NotRegular,
                        file);
    }
    // Clears O_NONBLOCK again, so later reads are plain blocking reads. If the flags cannot be
    // fetched, they stay as they are and the file is still returned.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return std::make_unique<PosixFileSource>(fd, file);
}

}  // namespace grymka
