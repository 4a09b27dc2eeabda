#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/emoticon_finder.h"

namespace grymka {

class MeaningSearch;

// The snapshot the window and the desktop search service hold: a loaded dictionary and the
// indexes over it that find its emoticons in a text and search its meanings, each built on its
// first use. The dictionary knows nothing of them; they live as long as the snapshot. Like the
// dictionary it never changes once made: a change to the own file makes a new one.
//
// One thread at a time, as LoadedDictionary: the first use of an index builds it without a lock.
//
//   own file:      ":-) ## mój uśmiech"        slot 1  (Own)
//   grymy.dat:     ":-) ## uśmiech"            slot 2  (Program)
//   lookUp(":-)") gives slot 1 only: an own entry hides the program's entries of its emoticon
//   there and in explain(); the list (slotsStartingWith) still shows both.
class SearchableDictionary {
public:
    explicit SearchableDictionary(std::shared_ptr<const LoadedDictionary> dictionary);
    ~SearchableDictionary();
    SearchableDictionary(const SearchableDictionary&) = delete;
    SearchableDictionary& operator=(const SearchableDictionary&) = delete;

    const LoadedDictionary& dictionary() const { return *dictionary_; }
    const std::shared_ptr<const LoadedDictionary>& shared() const { return dictionary_; }

    // "Wyjaśnij tekst ze schowka" (EmoticonFinder): an own entry wins over a program entry with
    // the same emoticon, since each emoticon stands for its first entry.
    std::vector<Occurrence> explain(std::u16string_view text) const;
    // "Szukaj w objaśnieniach..." (MeaningSearch): every entry whose meaning holds every word.
    std::vector<std::int32_t> searchMeanings(std::string_view queryUtf8) const;
    // The entries of an emoticon written exactly so: the own ones when there are any, else the
    // program's; when there are none, the entry whose variant (EmoticonFinder) the whole text
    // is. Empty text finds nothing.
    std::vector<std::int32_t> lookUp(std::string_view emoticonUtf8) const;

private:
    std::shared_ptr<const LoadedDictionary> dictionary_;
    mutable std::unique_ptr<EmoticonFinder> finder_;
    mutable std::unique_ptr<MeaningSearch> meaningSearch_;
};

}  // namespace grymka
