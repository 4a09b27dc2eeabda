#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grymka {

class SearchableDictionary;

// How an entry answers a query, best first.
enum class MatchKind {
    Exact,    // its emoticon is the query as typed
    Variant,  // the query is a variant of its emoticon (EmoticonFinder's rules)
    InText,   // the query is a text (a pasted line) in which EmoticonFinder found its emoticon
    Prefix,   // its emoticon begins with the query, as the Filtr button finds them
    Meaning,  // its meaning holds every word of the query, as "Szukaj w objaśnieniach..."
};

struct RankedMatch {
    std::int32_t slot = 0;
    MatchKind kind = MatchKind::Exact;

    friend bool operator==(const RankedMatch&, const RankedMatch&) = default;
};

// A query longer than this (after trimming) finds nothing: no emoticon is that long, and a
// search box never sends so many words.
inline constexpr std::size_t kRankedQueryMaxBytes = 1024;
// About what a desktop's search shows of one provider.
inline constexpr std::size_t kRankedSearchResults = 20;

// The answers to a query typed into a desktop's search box, best first: the entries whose
// emoticon is the query (or, when none is, those of the emoticon the query is a variant of; or,
// when the query is no one emoticon but a text that holds some, such as a pasted chat line, the
// entries EmoticonFinder explains it with, each once in the order they first appear, read by the
// finder's context rules), then those whose emoticon begins with it, then those whose meaning
// holds all its words. Within
// each kind the own entries come first, then the program's, each in file order; an entry is
// listed once, under its best kind. White space around the query is dropped and invalid UTF-8
// is read with U+FFFD. Entries with an empty emoticon are left out: there is nothing to show or
// copy. A query of one word of one or two characters finds only emoticons: every meaning holds
// a letter or two. At most `maxResults` matches.
//
// For the dictionary ":-) ## mój uśmiech" (own, slot 1), ":-) ## uśmiech" (2),
// ":-))) ## śmiech" (3), "xD ## płacz ze śmiechu" (4), ":'( ## płacz" (5):
//   ":-)"     -> {1 Exact} {2 Exact} {3 Prefix}
//   ":)"      -> {1 Variant} {2 Variant}        the nose left out
//   "placz"   -> {4 Meaning} {5 Meaning}
//   "x"       -> {4 Prefix}                     one letter: no meanings
//   "USMIECH" -> {1 Meaning} {2 Meaning}        the own entry first
//   "hej xD o 12:30 :)" -> {4 InText} {1 InText}  in order; no ":3" in the time
std::vector<RankedMatch> rankedSearch(const SearchableDictionary& searchable,
                                      std::string_view queryUtf8,
                                      std::size_t maxResults = kRankedSearchResults);

}  // namespace grymka
