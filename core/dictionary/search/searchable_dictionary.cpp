/*
 * Wraps a shared LoadedDictionary with an EmoticonFinder and a MeaningSearch, which the const
 * methods create on first use through mutable members. lookUp tries exact emoticons first and
 * falls back to one variant.
 */
#include "core/dictionary/search/searchable_dictionary.h"

#include <string>

#include "core/dictionary/search/meaning_search.h"
#include "core/text/text.h"

namespace grymka {

SearchableDictionary::SearchableDictionary(std::shared_ptr<const LoadedDictionary> dictionary)
    : dictionary_(std::move(dictionary)) {}

SearchableDictionary::~SearchableDictionary() = default;

std::vector<Occurrence> SearchableDictionary::explain(std::u16string_view text) const {
    if (!finder_) {
        finder_ = std::make_unique<EmoticonFinder>(dictionary_->entries());
    }
    return finder_->explain(text);
}

std::vector<std::int32_t> SearchableDictionary::searchMeanings(std::string_view queryUtf8) const {
    if (!meaningSearch_) {
        meaningSearch_ = std::make_unique<MeaningSearch>(dictionary_->entries());
    }
    return meaningSearch_->find(queryUtf8);
}

std::vector<std::int32_t> SearchableDictionary::lookUp(std::string_view emoticonUtf8) const {
    std::vector<std::int32_t> found;
    if (emoticonUtf8.empty()) {
        return found;
    }
    const LoadedDictionary& d = *dictionary_;
    for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
        // Own entries take slots 1 to ownEntryCount, so reaching the first program slot with a
        // match already found ends the scan. Example: own ":-)" in slot 1 and program ":-)" in
        // slot 2 give {1}.
        if (slot == d.ownEntryCount() + 1 && !found.empty()) {
            return found;  // own entries of this emoticon hide the program's
        }
        if (d.emoticonUtf8(slot) == emoticonUtf8) {
            found.push_back(slot);
        }
    }
    if (found.empty()) {
        // Not listed as written: a variant of one emoticon, as a whole, will do.
        const std::u16string text = text::toUtf16(emoticonUtf8);
        const auto occurrences = explain(text);
        // A single occurrence as long as the whole text stands for exactly one emoticon. Several
        // occurrences, or one covering only part of the text, find nothing.
        if (occurrences.size() == 1 && occurrences[0].length == text.size()) {
            found.push_back(occurrences[0].slot);
        }
    }
    return found;
}

}  // namespace grymka
