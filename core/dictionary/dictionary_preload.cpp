#include "core/dictionary/dictionary_preload.h"

#include <system_error>
#include <utility>

namespace grymka {

DictionaryPreload::DictionaryPreload(std::filesystem::path programFile,
                                     std::filesystem::path ownFile, ByteSourceOpener opener) {
    // Copies, not this: the preload may move or go while the thread reads.
    auto load = [programFile = std::move(programFile), ownFile = std::move(ownFile),
                 opener = std::move(opener)] {
        return loadDictionaries(programFile, ownFile, opener);
    };
    try {
        loaded_ = std::async(std::launch::async, load);
    } catch (const std::system_error&) {
        // No thread to be had: takeLoaded() loads instead.
        loaded_ = std::async(std::launch::deferred, std::move(load));
    }
}

std::shared_ptr<const LoadedDictionary> DictionaryPreload::takeLoaded() {
    return loaded_.get();
}

}  // namespace grymka
