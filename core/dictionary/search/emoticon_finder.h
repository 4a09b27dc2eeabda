#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/search/emoticon_classifier.h"

namespace grymka {

class Dictionary;
class EmoticonMatcher;

// One emoticon found in a text: `length` UTF-16 code units from `offset` (counted from 0), read
// as the dictionary entry in `slot`. `exact` is false when the text holds a variant of it.
struct Occurrence {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::int32_t slot = 0;
    bool exact = true;

    friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// Finds the dictionary's emoticons inside any text ("Wyjaśnij tekst ze schowka", grymka-cli -w).
//
// The text is read from left to right. At each position the candidate that covers the most
// text wins; a match is consumed whole, and the search goes on right after it, so candidates
// never overlap. Where nothing starts, the search moves on by one character, or by a whole
// flag (two regional indicators), so flags side by side are never read across each other.
//
// A candidate counts only where it stands as an emoticon: not inside a time ("12:30"), a link,
// a path, a word ("korzystać"), code or a bracket of the text, and so on. The text is cut into
// tokens once (text_lexer.h), and emoticon_classifier.h judges each candidate by them, with the
// rules and their examples. A shorter candidate at the same place may still count ("(super :))"
// reads ":)"), and links, paths, notation, quoting marks and nicknames are passed over whole.
// The program's window, grymka-cli -w and the user's own entries all read so.
//
// A variant counts as the emoticon it comes from:
//   - full-width forms and no-break spaces stand for their plain forms ("：）" is ":)");
//   - a nose may be left out or added: "-" right after ":" or ";" (":)" and ":-)"), but not
//     between two eyes, where it is a mouth (";-;" is no ";;");
//   - the last character may be repeated (":-)))" is ":-)");
//   - presentation selectors (U+FE0E, U+FE0F) and skin tones (U+1F3FB to U+1F3FF) may be left
//     out or added anywhere after the first character ("❤" is "❤️", "👍🏽" is "👍"),
//     the rule of text::sameEmojiKey; the occurrence still covers them, so the text is reported as
//     written;
//   - a people sequence with two skin tones that has no form without them reads as the
//     one-character emoji Unicode lists it under (text::toneBases: "🫱🏻‍🫲🏼" is
//     "🤝").
// Candidates that cover the same text are ranked: the exact form first, then the variant with
// fewer repeated characters, then one that keeps the text's nose (differing at most in width),
// then the lower slot.
//
// Each emoticon stands for its first entry: later entries with the same emoticon are never
// reported. Entries with an empty emoticon never match. Case counts ("xD" is not "XD").
//
// Worked examples, for a dictionary ":-)", ":)", ":-))", ">:-(", ":-(", ";)", ":-)" (again):
//   "Hej :-) ok"  -> {4, 3, slot 1, exact}
//   "Hej :) ok"   -> {4, 2, slot 2, exact}     both forms listed: each finds itself
//   ";-)"         -> {0, 3, slot 6, variant}   the nose added to ";)"
//   ":-)))"       -> {0, 5, slot 3, variant}   ":-))" repeats one ")", ":-)" two
//   ">:-(:-("     -> {0, 4, slot 4}, {4, 3, slot 5}  the ":-(" inside ">:-(" is not read
//   "：－）"       -> {0, 3, slot 1, variant}   width only, so ":-)" rather than ":)"
// and for a dictionary of emoji, in slots 1 to 7:
//   "😂", "❤️" (U+2764 U+FE0F), "👍", "🤦‍♀️",
//   "👨‍👩‍👧", "👨", "🇵🇱":
//   "❤"           -> {0, 1, slot 2, variant}   the selector added
//   "👍🏽"          -> {0, 4, slot 3, variant}   the skin tone is part of the occurrence
//   "🤦🏻‍♀️"         -> {0, 7, slot 4, variant}   a tone inside a sequence
//   "👨‍👩‍👧"         -> {0, 8, slot 5, exact}     one family, not a man and others
//   ":)😂"         -> {2, 2, slot 1, exact}     an emoji right after an emoticon
//   "🇩🇪🇵🇱"         -> {4, 4, slot 7, exact}     the unknown flag passed over whole
// and with "🤝" in slot 8, "🫱🏻‍🫲🏼" -> {0, 9, slot 8, variant}, not a right and a
// left hand.
//
// The matcher (emoticon_matcher.h: the emoticons as they stand and as variants) is built on the
// first call and kept; the dictionary must stay loaded and unchanged for as long as the finder is
// used.
class EmoticonFinder {
public:
    // `rules`: the classifier's rules switched on (all but for a test that measures one).
    explicit EmoticonFinder(const Dictionary& dictionary,
                            EmoticonClassifier::Rules rules = EmoticonClassifier::allRules());
    ~EmoticonFinder();
    EmoticonFinder(const EmoticonFinder&) = delete;
    EmoticonFinder& operator=(const EmoticonFinder&) = delete;

    std::vector<Occurrence> explain(std::u16string_view text);

private:
    class Search;

    const Dictionary& dictionary_;
    std::unique_ptr<EmoticonMatcher> matcher_;
    EmoticonClassifier::Rules rules_;
};

// The slots of the occurrences, each once, in order of first appearance: what the window lists.
std::vector<std::int32_t> firstAppearances(const std::vector<Occurrence>& occurrences);

}  // namespace grymka
