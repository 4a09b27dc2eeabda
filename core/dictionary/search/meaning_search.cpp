/*
 * Folds text into one comparable form and answers meaning searches by scanning a single
 * concatenated index. foldForSearch repairs invalid UTF-8, then maps each code point through fold.
 * MeaningSearch::find folds and splits the query and builds the index on its first non-empty
 * query. It then scans the whole index for the longest word and checks the other words only inside
 * each meaning that word hit, mapping a hit's offset back to its entry through starts_.
 */
#include "core/dictionary/search/meaning_search.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <utf8.h>

#include "core/dictionary/dictionary.h"
#include "core/text/text.h"

namespace grymka {

namespace {

// The folded form of one code point, or 0 when it is dropped.
char32_t fold(char32_t point) {
    // ASCII capitals lower by a fixed offset. Every other ASCII point passes unchanged, U+0000
    // included, and since that returns 0 it is dropped like a mark.
    if (point >= U'A' && point <= U'Z') {
        return point + (U'a' - U'A');
    }
    if (point < 0x80) {
        return point;
    }
    if (point >= 0x0300 && point <= 0x036F) {
        // Returning 0 tells appendFolded to write nothing for this point.
        return 0;  // a combining mark, as in a decomposed "ś"
    }
    switch (point) {
        case U'Ą':
        case U'ą':
            return U'a';
        case U'Ć':
        case U'ć':
            return U'c';
        case U'Ę':
        case U'ę':
            return U'e';
        case U'Ł':
        case U'ł':
            return U'l';
        case U'Ń':
        case U'ń':
            return U'n';
        case U'Ó':
        case U'ó':
            return U'o';
        case U'Ś':
        case U'ś':
            return U's';
        case U'Ź':
        case U'ź':
        case U'Ż':
        case U'ż':
            return U'z';
        case 0x00A0:  // no-break spaces
        case 0x2007:
        case 0x202F:
            return U' ';
        default:
            return point;
    }
}

// Needs valid UTF-8: the unchecked decoder neither validates nor checks bounds, so foldForSearch
// repairs its input first.
void appendFolded(std::string_view validUtf8, std::string& out) {
    auto it = validUtf8.begin();
    while (it != validUtf8.end()) {
        const char32_t point = fold(utf8::unchecked::next(it));
        if (point != 0) {
            utf8::unchecked::append(point, std::back_inserter(out));
        }
    }
}

// Splits on ASCII white space only; folding has already turned no-break spaces into ' ', so they
// split too. Example: "  mrug  zart " gives {"mrug", "zart"}, and a blank string gives none.
std::vector<std::string> wordsOf(const std::string& folded) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    std::vector<std::string> words;
    std::size_t start = folded.find_first_not_of(kSpace);
    while (start != std::string::npos) {
        const std::size_t end = folded.find_first_of(kSpace, start);
        words.push_back(folded.substr(start, end - start));
        start = end == std::string::npos ? end : folded.find_first_not_of(kSpace, end);
    }
    return words;
}

}  // namespace

std::string foldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    if (text::isValidUtf8(utf8)) {
        appendFolded(utf8, out);
    } else {
        std::string repaired;
        text::appendUtf8Repaired(utf8, repaired);
        appendFolded(repaired, out);
    }
    return out;
}

// Meanings go in slot order, so starts_ ends with N+1 offsets for N entries, the last being
// folded_.size(). Each offset exceeds the one before, because every meaning adds at least its
// '\n'.
void MeaningSearch::buildIndex() {
    const auto entries = static_cast<std::size_t>(dictionary_.EntryCount());
    starts_.clear();
    starts_.reserve(entries + 1);
    folded_.clear();
    for (std::int32_t slot = 1; slot <= dictionary_.EntryCount(); ++slot) {
        starts_.push_back(folded_.size());
        appendFolded(dictionary_.meaningUtf8(slot), folded_);
        folded_.push_back('\n');
    }
    starts_.push_back(folded_.size());
    built_ = true;
}

std::string_view MeaningSearch::foldedMeaning(std::size_t entry) const {
    return std::string_view(folded_).substr(starts_[entry], starts_[entry + 1] - starts_[entry]);
}

std::vector<std::int32_t> MeaningSearch::find(std::string_view queryUtf8) {
    std::vector<std::string> words = wordsOf(foldForSearch(queryUtf8));
    std::vector<std::int32_t> slots;
    // A query of only white space lists every slot from 1 to EntryCount without building the
    // index.
    if (words.empty()) {
        slots.resize(static_cast<std::size_t>(dictionary_.EntryCount()));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i] = static_cast<std::int32_t>(i + 1);
        }
        return slots;
    }
    if (!built_) {
        buildIndex();
    }
    // The longest word is likely the rarest: it alone scans the whole text, the others only
    // the meanings it was found in.
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

    const std::string& first = words.front();
    const std::boyer_moore_horspool_searcher searcher(first.begin(), first.end());
    auto from = folded_.begin();
    for (;;) {
        const auto hit = std::search(from, folded_.end(), searcher);
        if (hit == folded_.end()) {
            break;
        }
        const auto offset = static_cast<std::size_t>(hit - folded_.begin());
        // upper_bound finds the first start past the hit, and the entry is the one before it.
        // Example: with starts_ {0, 8, 15} and a hit at 10, next points at 15, so entry is 1 and
        // the slot is 2. next never reaches starts_.end(), because every hit lies before the final
        // start.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
        const auto entry = static_cast<std::size_t>(next - starts_.begin()) - 1;
        if (std::all_of(words.begin() + 1, words.end(), [&](const std::string& word) {
                return foldedMeaning(entry).find(word) != std::string_view::npos;
            })) {
            slots.push_back(static_cast<std::int32_t>(entry + 1));
        }
        // Jumping to the next meaning's start lists each entry once, even when the word occurs in
        // it several times, and keeps the slots ascending.
        from = folded_.begin() + static_cast<std::ptrdiff_t>(*next);  // on to the next meaning
    }
    return slots;
}

}  // namespace grymka
