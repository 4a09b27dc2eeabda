/*
 * Reads whole files into memory and replays a file already read: snapshotOpener hands out, on
 * every call, a new SnapshotSource over the same shared string, starting at byte zero.
 */
#include "core/files/byte_source.h"

#include <algorithm>
#include <new>

#include "core/files/load_error.h"

namespace grymka {

namespace {

class SnapshotSource final : public ByteSource {
public:
    explicit SnapshotSource(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        // at_ never passes the size, so this subtraction cannot wrap; at the end it gives 0, which
        // ends a reader's loop.
        const std::size_t count = std::min(capacity, bytes_->size() - at_);
        bytes_->copy(buffer, count, at_);
        at_ += count;
        return count;
    }

private:
    std::shared_ptr<const std::string> bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string readWhole(const ByteSourceOpener& opener, const std::filesystem::path& file) try {
    const auto source = opener(file);
    std::string bytes;
    char buffer[65536];
    while (const std::size_t got = source->read(buffer, sizeof buffer)) {
        bytes.append(buffer, got);
    }
    return bytes;
} catch (const std::bad_alloc&) {
    // Only allocation failures inside the read loop become OutOfMemory; LoadErrors from the opener
    // and from read() pass through unchanged.
    throw LoadError(LoadProblem::OutOfMemory, file);
}

ByteSourceOpener snapshotOpener(std::shared_ptr<const std::string> bytes) {
    return [bytes = std::move(bytes)](const std::filesystem::path&) {
        return std::make_unique<SnapshotSource>(bytes);
    };
}

}  // namespace grymka
