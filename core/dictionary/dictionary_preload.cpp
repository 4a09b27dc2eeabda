#include "core/dictionary/dictionary_preload.h"

#include <system_error>

namespace grymka {

namespace {

Dictionary load(const std::filesystem::path& file, const ByteSourceOpener& opener) {
    Dictionary dictionary(opener);
    dictionary.load(file);  // whoever takes the dictionary lists its entries
    return dictionary;
}

}  // namespace

DictionaryPreload::DictionaryPreload(std::filesystem::path file, ByteSourceOpener opener)
    : file_(std::move(file)), opener_(std::move(opener)) {
    try {
        loaded_ = std::async(std::launch::async,
                             [file = file_, opener = opener_] { return load(file, opener); });
    } catch (const std::system_error&) {
        // No thread to be had: take() loads instead.
    }
}

Dictionary DictionaryPreload::take() {
    if (!loaded_.valid()) {
        return load(file_, opener_);
    }
    return loaded_.get();
}

}  // namespace grymka
