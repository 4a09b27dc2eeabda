#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/dictionary/loading/big_array.h"

namespace grymka {

// Offsets into the dictionary's text: four bytes each while every offset fits in four bytes,
// eight once one may not. A million entries take 8 MB of offsets instead of 16 MB, and a text
// over 4 GiB still works.
class OffsetTable {
public:
    static constexpr std::size_t kNarrowLimit = std::numeric_limits<std::uint32_t>::max();

    OffsetTable() = default;
    // `count` offsets, none larger than `largest`; left uninitialised.
    OffsetTable(std::size_t count, std::size_t largest) {
        if (largest > kNarrowLimit) {
            wide_ = BigArray<std::uint64_t>(count);
            isWide_ = true;
        } else {
            narrow_ = BigArray<std::uint32_t>(count);
        }
    }

    std::size_t size() const { return isWide_ ? wide_.size() : narrow_.size(); }
    bool isWide() const { return isWide_; }
    std::size_t operator[](std::size_t i) const { return isWide_ ? wide_[i] : narrow_[i]; }
    void set(std::size_t i, std::size_t offset) {
        if (isWide_) {
            wide_[i] = offset;
        } else {
            narrow_[i] = static_cast<std::uint32_t>(offset);
        }
    }
    // Makes room for offsets up to `largest`, keeping the first `used` offsets.
    void allowUpTo(std::size_t largest, std::size_t used) {
        if (isWide_ || largest <= kNarrowLimit) {
            return;
        }
        BigArray<std::uint64_t> wide(narrow_.size());
        for (std::size_t i = 0; i < used; ++i) {
            wide[i] = narrow_[i];
        }
        wide_ = std::move(wide);
        narrow_ = {};
        isWide_ = true;
    }

private:
    BigArray<std::uint32_t> narrow_;
    BigArray<std::uint64_t> wide_;
    bool isWide_ = false;
};

}  // namespace grymka
