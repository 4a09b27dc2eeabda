// "Wyjaśnij tekst ze schowka" and "Szukaj w objaśnieniach..." over an arbitrary dictionary, with
// any clipboard text (lone surrogates too) and any query bytes (invalid UTF-8 too). Checks that:
//   - the occurrences lie inside the text, in order, without overlapping, each naming an entry
//     with an emoticon, and an exact one covers exactly that emoticon;
//   - firstAppearances lists each of their slots once, in order of first appearance;
//   - the meaning search gives entries in file order, every entry for a query without words;
//   - the desktop search's ranked answers are at most twenty, each entry once, with an emoticon,
//     best kind first, and each answer's id names it again; the query read as an id names
//     nothing or an entry.
// Input: the dictionary, then a fragment of text and how many times it repeats, then the query.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/entry_id.h"
#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/dictionary/search/meaning_search.h"
#include "core/dictionary/search/ranked_search.h"
#include "core/dictionary/search/searchable_dictionary.h"
#include "core/files/load_error.h"

namespace {

using grymka::ByteSource;
using grymka::Dictionary;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "explain_search_fuzzer: %s\n", what.c_str());
    std::abort();
}

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t got = std::min(capacity, bytes_.size());
        std::memcpy(buffer, bytes_.data(), got);
        bytes_.remove_prefix(got);
        return got;
    }

private:
    std::string_view bytes_;
};

bool hasWords(std::string_view query) {
    return query.find_first_not_of(" \t\n\v\f\r") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string file = input.ConsumeRandomLengthString(4096);
    std::u16string fragment(input.ConsumeIntegralInRange<std::size_t>(0, 256), u'\0');
    for (char16_t& unit : fragment) {
        // Mostly ASCII, so that emoticons of the dictionary turn up in the text, and line ends.
        switch (input.ConsumeIntegralInRange(0, 7)) {
            case 0:
                unit = input.ConsumeIntegral<char16_t>();
                break;
            case 1:
                unit = input.ConsumeBool() ? u'\n' : u'\r';
                break;
            default:
                unit = static_cast<char16_t>(input.ConsumeIntegralInRange(32, 126));
        }
    }
    // The fragment repeated into a text of thousands of units: brackets and quotes open on one
    // line and close many lines later, links and chunks run long.
    const auto repeats = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    std::u16string text;
    for (std::size_t i = 0; i < repeats; ++i) {
        text += fragment;
    }
    const std::string query = input.ConsumeRemainingBytesAsString();

    Dictionary dictionary([&](const auto&) { return std::make_unique<MemorySource>(file); });
    try {
        dictionary.load("grymy.dat");
    } catch (const grymka::LoadError& error) {
        fail(std::string("loading failed: ") + error.what());
    }

    grymka::EmoticonFinder finder(dictionary);
    const auto found = finder.explain(text);
    std::size_t end = 0;
    for (const auto& occurrence : found) {
        if (occurrence.length == 0 || occurrence.offset < end ||
            occurrence.offset + occurrence.length > text.size()) {
            fail("an occurrence outside the text or overlapping the one before");
        }
        end = occurrence.offset + occurrence.length;
        if (occurrence.slot < 1 || occurrence.slot > dictionary.EntryCount() ||
            dictionary.emoticonUtf8(occurrence.slot).empty()) {
            fail("an occurrence names no entry with an emoticon");
        }
        if (occurrence.exact && text.substr(occurrence.offset, occurrence.length) !=
                                    dictionary.Emoticons(occurrence.slot)) {
            fail("an exact occurrence differs from its emoticon");
        }
    }
    std::vector<std::int32_t> firsts;
    std::set<std::int32_t> seen;
    for (const auto& occurrence : found) {
        if (seen.insert(occurrence.slot).second) {
            firsts.push_back(occurrence.slot);
        }
    }
    if (grymka::firstAppearances(found) != firsts) {
        fail("firstAppearances differs from the slots in order of first appearance");
    }

    grymka::MeaningSearch search(dictionary);
    const auto matches = search.find(query);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] < 1 || matches[i] > dictionary.EntryCount() ||
            (i > 0 && matches[i] <= matches[i - 1])) {
            fail("the meaning search gave slots out of range or out of file order");
        }
    }
    if (!hasWords(query) && matches.size() != static_cast<std::size_t>(dictionary.EntryCount())) {
        fail("a query without words must find every entry");
    }
    (void)grymka::foldForSearch(query);

    Dictionary forDesktop([&](const auto&) { return std::make_unique<MemorySource>(file); });
    forDesktop.load("grymy.dat");
    const auto loaded = grymka::loadDictionaries(std::move(forDesktop), "grymy.dat", {});
    const auto ranked = grymka::rankedSearch(grymka::SearchableDictionary(loaded), query);
    if (ranked.size() > grymka::kRankedSearchResults) {
        fail("more ranked answers than the limit");
    }
    std::set<std::int32_t> answered;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const std::int32_t slot = ranked[i].slot;
        if (slot < 1 || slot > loaded->EntryCount() || loaded->emoticonUtf8(slot).empty() ||
            !answered.insert(slot).second || (i > 0 && ranked[i].kind < ranked[i - 1].kind)) {
            fail("a ranked answer out of range, without an emoticon, twice or out of rank");
        }
        if (grymka::slotOfEntryId(*loaded, grymka::entryId(*loaded, slot)) != slot) {
            fail("an answer's id names another entry");
        }
    }
    const std::int32_t named = grymka::slotOfEntryId(*loaded, query);
    if (named < 0 || named > loaded->EntryCount()) {
        fail("an id names a slot outside the dictionary");
    }
    return 0;
}
