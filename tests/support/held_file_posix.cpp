/*
 * Holds a file open read-only through a POSIX descriptor until the returned object is destroyed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "tests/support/held_file.h"

namespace {

class PosixHeldFile final : public HeldFile {
public:
    explicit PosixHeldFile(int fd) : fd_(fd) {}
    ~PosixHeldFile() override { ::close(fd_); }
    PosixHeldFile(const PosixHeldFile&) = delete;
    PosixHeldFile& operator=(const PosixHeldFile&) = delete;

private:
    int fd_;
};

}  // namespace

// The Sharing argument goes unread, as an open descriptor does not stand in the way of deleting or
// replacing the file on POSIX.
std::unique_ptr<HeldFile> holdOpen(const std::filesystem::path& file, Sharing) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is read straight after the failed open, with the path as the message.
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    return std::make_unique<PosixHeldFile>(fd);
}
