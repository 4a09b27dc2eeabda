#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace grymka {

// A file opened for sequential reading of raw bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `capacity` bytes into `buffer`; returns 0 only at the end of the file.
    // Throws LoadError(ReadFailed) on an I/O error.
    virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// Opens a file for reading. Throws LoadError when it cannot.
using ByteSourceOpener = std::function<std::unique_ptr<ByteSource>(const std::filesystem::path&)>;

// The whole file, read once. Throws LoadError, OutOfMemory when it does not fit in memory.
std::string readWhole(const ByteSourceOpener& opener, const std::filesystem::path& file);

// An opener that serves `bytes`, from the start, whatever path it is asked for: a file read
// once, for the loader's two passes.
ByteSourceOpener snapshotOpener(std::shared_ptr<const std::string> bytes);

// The platform's opener. It refuses anything that is not a regular file (a folder, a FIFO, a
// device) before reading a byte, and never blocks on opening.
std::unique_ptr<ByteSource> openRegularFile(const std::filesystem::path& file);

}  // namespace grymka
