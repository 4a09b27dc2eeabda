#include "core/dictionary/dictionary_preload.h"

#include <array>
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

DictionaryPreload::DictionaryPreload(std::filesystem::path programFile, ByteSourceOpener opener)
    : DictionaryPreload(std::move(programFile), {}, std::move(opener)) {}

DictionaryPreload::Loaded DictionaryPreload::load() const {
    Loaded loaded{Dictionary(opener_), nullptr};
    if (ownFile_.empty()) {
        loaded.program.load(programFile_);  // whoever takes it lists its entries
    } else {
        loaded.both = loadDictionaries(programFile_, ownFile_, opener_);
    }
    return loaded;
}

std::shared_ptr<const LoadedDictionary> DictionaryPreload::takeLoaded() {
    Loaded loaded = loaded_.valid() ? loaded_.get() : load();
    if (loaded.both) {
        return loaded.both;
    }
    return loadDictionaries(std::move(loaded.program), programFile_, ownFile_, opener_);
}

Dictionary DictionaryPreload::take() {
    Loaded loaded = loaded_.valid() ? loaded_.get() : load();
    if (!loaded.both) {
        return std::move(loaded.program);
    }
    const std::array<Dictionary::EntryRun, 1> program = {
        {{&loaded.both->entries(), loaded.both->ownEntryCount() + 1, loaded.both->EntryCount()}}};
    return Dictionary::joined(program);
}

}  // namespace grymka
