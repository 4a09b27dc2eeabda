#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace grymka {

// Memory for a table that grows with the dictionary. Blocks of a few megabytes come in whole
// 2 MiB pages where the system offers them: filling tens of megabytes 4 KiB page by page takes
// a page fault for each, which costs more than the loading itself on some virtual machines.
void* allocateBigBlock(std::size_t bytes);
void freeBigBlock(void* block, std::size_t bytes) noexcept;

// A fixed number of trivial values, left uninitialised: the loader writes each before it is read.
// Throws std::bad_alloc when memory runs out.
template <class T>
requires std::is_trivial_v<T>
class BigArray {
public:
    BigArray() = default;
    explicit BigArray(std::size_t size)
        : data_(size == 0 ? nullptr : static_cast<T*>(allocateBigBlock(bytes(size)))),
          size_(size) {}
    ~BigArray() { release(); }
    BigArray(BigArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    BigArray& operator=(BigArray&& other) noexcept {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    BigArray(const BigArray&) = delete;
    BigArray& operator=(const BigArray&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    static std::size_t bytes(std::size_t size) {
        if (size > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return size * sizeof(T);
    }
    void release() {
        if (data_ != nullptr) {
            freeBigBlock(data_, size_ * sizeof(T));
        }
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace grymka
