#include "core/dictionary/dictionary_preload.h"

#include <system_error>

namespace grymka {

DictionaryPreload::DictionaryPreload(std::filesystem::path programFile,
                                     std::filesystem::path ownFile, ByteSourceOpener opener)
    : programFile_(std::move(programFile)),
      ownFile_(std::move(ownFile)),
      opener_(std::move(opener)) {
    try {
        loaded_ = std::async(std::launch::async, [this] { return load(); });
    } catch (const std::system_error&) {
        // No thread to be had: takeLoaded() loads instead.
    }
}

std::shared_ptr<const LoadedDictionary> DictionaryPreload::load() const {
    return loadDictionaries(programFile_, ownFile_, opener_);
}

std::shared_ptr<const LoadedDictionary> DictionaryPreload::takeLoaded() {
    return loaded_.valid() ? loaded_.get() : load();
}

}  // namespace grymka
