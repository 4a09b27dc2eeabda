#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grymka {

class Dictionary;

// The form meanings and query words are compared in: letters in lower case and without Polish
// diacritics, every combining mark dropped, and no-break spaces as plain spaces. Only ASCII and
// the Polish letters change case; any other character stays as it is. Invalid UTF-8 is read
// with U+FFFD in place of the bad bytes.
//   "Żółw"  -> "zolw"      "UŚMIECH"  -> "usmiech"      "s\u0301miech" -> "smiech"
std::string foldForSearch(std::string_view utf8);

// Finds the entries whose meaning contains every word of a query ("Szukaj w objaśnieniach...",
// grymka-cli -s). Words are separated by white space and found anywhere in the meaning, also
// inside longer words; case and Polish diacritics do not count:
//   "usmiech"        finds "uśmiech", "Uśmiechnięty" and "szeroki uśmiech"
//   "ZOLW"           finds "żółw"
//   "mrug zart"      finds "mrugnięcie – żart", not "mrugnięcie"
//   "" (no words)    finds every entry
// Every entry counts on its own, also one whose emoticon stands earlier in the file, and so does
// an entry with an empty emoticon. The slots come in file order.
//
// The folded meanings are built on the first search and kept; the dictionary must stay loaded and
// unchanged for as long as the search is used.
class MeaningSearch {
public:
    explicit MeaningSearch(const Dictionary& dictionary) : dictionary_(dictionary) {}

    std::vector<std::int32_t> find(std::string_view queryUtf8);

private:
    void buildIndex();
    std::string_view foldedMeaning(std::size_t entry) const;

    const Dictionary& dictionary_;
    bool built_ = false;
    // Entry k's folded meaning is folded_[starts_[k-1], starts_[k] - 1); a '\n', which no
    // meaning or word holds, ends each one, so a word never matches across two meanings.
    std::string folded_;
    std::vector<std::size_t> starts_;
};

}  // namespace grymka
