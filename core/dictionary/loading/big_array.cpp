#include "core/dictionary/loading/big_array.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace grymka {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// From half a huge page on, the page faults saved outweigh the memory rounded up.
bool takesHugePages(std::size_t bytes) {
    return bytes >= kHugePage / 2;
}

std::size_t roundedToHugePages(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* allocateBigBlock(std::size_t bytes) {
    if (!takesHugePages(bytes)) {
        return ::operator new(bytes);
    }
    if (bytes > static_cast<std::size_t>(-1) - kHugePage) {
        throw std::bad_array_new_length();
    }
    const std::size_t rounded = roundedToHugePages(bytes);
    void* const block = ::operator new (rounded, std::align_val_t{kHugePage});
#if defined(__linux__)
    // Only a hint: where transparent huge pages are off, the block keeps 4 KiB pages.
    ::madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

// The unsized forms of delete: clang leaves sized deallocation off unless asked.
void freeBigBlock(void* block, std::size_t bytes) noexcept {
    if (!takesHugePages(bytes)) {
        ::operator delete(block);
        return;
    }
    ::operator delete (block, std::align_val_t{kHugePage});
}

}  // namespace grymka
