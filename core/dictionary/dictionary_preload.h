#pragma once

#include <filesystem>
#include <future>

#include "core/dictionary/dictionary.h"

namespace grymka {

// A dictionary loaded on a thread of its own, begun as the program starts, so that the load of a
// big file overlaps the toolkit's start and the building of the window. Both passes run there
// exactly as they would in the window; the rows are every entry in slot order, as always.
class DictionaryPreload {
public:
    explicit DictionaryPreload(std::filesystem::path file,
                               ByteSourceOpener opener = openRegularFile);

    const std::filesystem::path& file() const { return file_; }
    // Waits for the load and hands the dictionary over, or throws what the load threw (a
    // LoadError naming the file). Once only; loads on the spot if no thread could be started.
    Dictionary take();

private:
    std::filesystem::path file_;
    ByteSourceOpener opener_;
    std::future<Dictionary> loaded_;
};

}  // namespace grymka
