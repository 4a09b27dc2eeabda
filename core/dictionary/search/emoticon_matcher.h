#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dictionary/search/emoticon_trie.h"
#include "core/dictionary/search/plain_form.h"
#include "core/text/utf16.h"

namespace grymka {

class Dictionary;

// One reading of the text at a position: `span` code units read as the entry in `slot`, as the
// emoticon stands (`exact`) or as a variant of it.
struct Candidate {
    std::size_t span = 0;  // 0: none
    bool exact = false;
    std::size_t repeats = 0;  // repeats of the last character the variant read
    bool keepsNose = false;   // the variant differs from the emoticon at most in width
    std::int32_t slot = 0;
    bool emoji = false;  // the entry is an emoji: read anywhere, glued or not

    // The ranking of emoticon_finder.h: the longer span, then the exact form, fewer repeats, the
    // text's nose kept, the lower slot.
    bool beats(const Candidate& other) const {
        if (span != other.span) {
            return span > other.span;
        }
        if (exact != other.exact) {
            return exact;
        }
        if (repeats != other.repeats) {
            return repeats < other.repeats;
        }
        if (keepsNose != other.keepsNose) {
            return keepsNose;
        }
        return slot < other.slot;
    }
};

// Every reading of a dictionary's emoticons that a text begins at a position: the emoticons as
// they stand, and their variants as emoticon_finder.h lists them (plain forms, a nose left out
// or added, the last character repeated, selectors and skin tones, toned people sequences).
// Two tries hold the keys: the emoticons (each with its first entry) and their variant keys.
// Matching reads the text once from the position, one unit a step, in each trie; a position
// whose first two units begin no key is told by two bits, so most of a text costs a look-up.
//
// The dictionary must stay loaded and unchanged while the matcher is used.
class EmoticonMatcher {
public:
    explicit EmoticonMatcher(const Dictionary& dictionary);

    // Replaces `out` by the candidates at text[position] (position < text.size()): the exact ones
    // shortest first, then the variants in the order their keys end in the text, each key's
    // entries by slot. The finder weighs them in this order, so equal ranks keep the first.
    void candidates(std::u16string_view text, std::size_t position,
                    std::vector<Candidate>& out) const {
        out.clear();
        if (mayMatchAt(text, position)) {
            collect(text, position, &out);
        }
    }

    // Whether any candidate is at text[position].
    bool matchesAt(std::u16string_view text, std::size_t position) const {
        return mayMatchAt(text, position) && collect(text, position, nullptr);
    }

private:
    // False where no key can match, told by the first two units: most positions of a text.
    bool mayMatchAt(std::u16string_view text, std::size_t position) const {
        const char16_t first = text[position];
        if (!mayStart_[first]) {
            return false;
        }
        if (single_[first]) {
            return true;
        }
        if (position + 1 == text.size()) {
            return false;
        }
        const char16_t second = text[position + 1];
        // A selector, a skin tone or a nose may stand between a key's first two units.
        return mayFollow_[pairIndex(first, second)] ||
               mayFollow_[pairIndex(plainForm(first), plainForm(second))] || second == 0xFE0E ||
               second == 0xFE0F || text::utf16::isHighSurrogate(second) ||
               plainForm(second) == u'-';
    }
    static std::size_t pairIndex(char16_t first, char16_t second) {
        return static_cast<std::size_t>((first & 0xFF) << 8 | (second & 0xFF));
    }

    // Adds the candidates to `out`, or with `out` null stops at the first; returns whether there
    // is one.
    bool collect(std::u16string_view text, std::size_t position, std::vector<Candidate>* out) const;
    bool collectVariants(std::u16string_view text, std::size_t position,
                         std::vector<Candidate>* out) const;
    bool collectGroup(EmoticonTrie::Node node, std::u16string_view text, std::size_t position,
                      std::size_t end, std::vector<Candidate>* out) const;

    EmoticonTrie exact_;     // each emoticon once, with its first entry
    EmoticonTrie variants_;  // the variant keys, entries pointing at their emoticons in exact_
    std::bitset<std::size_t{1} << 16> mayStart_;   // units that begin a key, as is or plain
    std::bitset<std::size_t{1} << 16> single_;     // units that are a key, as is or plain
    std::bitset<std::size_t{1} << 16> mayFollow_;  // the first two units of keys, by pairIndex
};

}  // namespace grymka
