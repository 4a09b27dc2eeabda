/*
 * Ranks a desktop search query against one SearchableDictionary. rankedSearch trims and repairs
 * the query, then fills a Matches list in kind order: exact emoticons; otherwise a variant's
 * emoticon or the emoticons found in the query read as text; then prefixes; then meanings. Matches
 * drops duplicates, so an entry keeps the first and best kind it was added under, and it stops
 * accepting entries at the limit.
 */
#include "core/dictionary/search/ranked_search.h"

#include <algorithm>
#include <string>

#include "core/dictionary/search/searchable_dictionary.h"
#include "core/text/text.h"

namespace grymka {

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimWhiteSpace(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One word of one or two characters (code points) of valid UTF-8.
bool isOneShortWord(std::string_view query) {
    if (std::any_of(query.begin(), query.end(), isWhiteSpace)) {
        return false;
    }
    // Counts code points by counting the bytes that are not continuation bytes (10xxxxxx).
    // Example: "łza" is four bytes but three characters, so it is not short.
    const auto characters = std::count_if(query.begin(), query.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    });
    return characters <= 2;
}

class Matches {
public:
    Matches(const LoadedDictionary& dictionary, std::size_t limit)
        : dictionary_(dictionary), limit_(limit) {}

    bool full() const { return matches_.size() >= limit_; }

    // Adds the entry unless it is listed already or has no emoticon.
    void add(std::int32_t slot, MatchKind kind) {
        // The early return once full keeps the list at most limit_ long. The duplicate check keeps
        // each entry under the kind it was first added with.
        if (full() || dictionary_.emoticonUtf8(slot).empty() ||
            std::any_of(matches_.begin(), matches_.end(),
                        [slot](const RankedMatch& match) { return match.slot == slot; })) {
            return;
        }
        matches_.push_back({slot, kind});
    }

    // Every entry of `slots` whose emoticon is `emoticon`.
    template <typename Slots>
    void addWithEmoticon(const Slots& slots, std::string_view emoticon, MatchKind kind) {
        for (const std::int32_t slot : slots) {
            if (dictionary_.emoticonUtf8(slot) == emoticon) {
                add(slot, kind);
            }
        }
    }

    bool any(MatchKind kind) const {
        return std::any_of(matches_.begin(), matches_.end(),
                           [kind](const RankedMatch& match) { return match.kind == kind; });
    }

    // Moves the list out; rankedSearch calls it once, as its last step.
    std::vector<RankedMatch> take() { return std::move(matches_); }

private:
    const LoadedDictionary& dictionary_;
    std::size_t limit_;
    std::vector<RankedMatch> matches_;
};

}  // namespace

std::vector<RankedMatch> rankedSearch(const SearchableDictionary& searchable,
                                      std::string_view queryUtf8, std::size_t maxResults) {
    const LoadedDictionary& dictionary = searchable.dictionary();
    const std::string_view trimmed = trimWhiteSpace(queryUtf8);
    // The byte limit is checked on the trimmed text before any repair.
    if (trimmed.empty() || trimmed.size() > kRankedQueryMaxBytes) {
        return {};
    }
    std::string query;
    if (text::isValidUtf8(trimmed)) {
        query = trimmed;
    } else {
        text::appendUtf8Repaired(trimmed, query);
    }
    const std::u16string query16 = text::toUtf16(query);
    Matches matches(dictionary, maxResults);

    // The emoticon's entries come before the others that begin with it.
    const std::vector<std::int32_t> startingWith = dictionary.slotsStartingWith(query16);
    matches.addWithEmoticon(startingWith, query, MatchKind::Exact);
    if (!matches.any(MatchKind::Exact)) {
        const std::vector<Occurrence> found = searchable.explain(query16);
        // Exactly one occurrence spanning the whole query means the query is itself a variant of
        // one emoticon. Example: ":)" explained as slot 1 at offset 0 with length 2 gives that
        // slot's emoticon ":-)". That emoticon then selects, among the entries starting with
        // ":-)", those written exactly so.
        if (found.size() == 1 && found[0].offset == 0 && found[0].length == query16.size()) {
            const std::string_view emoticon = dictionary.emoticonUtf8(found[0].slot);
            matches.addWithEmoticon(dictionary.slotsStartingWith(text::toUtf16(emoticon)), emoticon,
                                    MatchKind::Variant);
        } else {
            // A text that holds emoticons: what the program's "Wyjaśnij" would list for it.
            for (const std::int32_t slot : firstAppearances(found)) {
                matches.add(slot, MatchKind::InText);
            }
        }
    }
    // Entries already added under a better kind are skipped here as duplicates, so only the rest
    // get Prefix.
    for (const std::int32_t slot : startingWith) {
        matches.add(slot, MatchKind::Prefix);
    }
    // Meanings are skipped once the list is full, and for a single word of up to two characters.
    if (!matches.full() && !isOneShortWord(query)) {
        for (const std::int32_t slot : searchable.searchMeanings(query)) {
            matches.add(slot, MatchKind::Meaning);
        }
    }
    return matches.take();
}

}  // namespace grymka
