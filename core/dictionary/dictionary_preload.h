#pragma once

#include <filesystem>
#include <future>
#include <memory>

#include "core/dictionary/loaded_dictionary.h"

namespace grymka {

// The dictionaries loaded on a thread of their own, begun as the program starts, so that the
// load of a big file overlaps the toolkit's start and the building of the window. main() decides
// both paths once; the thread works on its own copies of them, and from then on they live in
// the loaded dictionary (programFile(), ownFile()). The window takes the result.
class DictionaryPreload {
public:
    // The program's grymy.dat and the user's own file (empty: none).
    DictionaryPreload(std::filesystem::path programFile, std::filesystem::path ownFile,
                      ByteSourceOpener opener = openRegularFile);

    // Waits for the load and hands the dictionaries over, or throws what the load threw (a
    // LoadError naming the program's file). Once only; loads on the spot if no thread could be
    // started.
    std::shared_ptr<const LoadedDictionary> takeLoaded();

private:
    std::future<std::shared_ptr<const LoadedDictionary>> loaded_;
};

}  // namespace grymka
