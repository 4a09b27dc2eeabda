#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grymka::text {

// A stretch of a UTF-16 text: `length` units from `offset`.
struct TextRun {
    std::size_t offset = 0;
    std::size_t length = 0;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The stretches of a text that a desktop should draw as emoji pictures, in order, neighbours
// joined, by Unicode's emoji properties (emoji_properties.h). An emoji is a code point shown as
// a picture by default (Emoji_Presentation), an emoji followed by U+FE0F, a skin-toned
// Emoji_Modifier_Base, or a pair of regional indicators (a flag); it takes along its skin tone,
// selector, keycap mark and tag characters, and each pictograph a zero-width joiner attaches.
//   "Hej 😂!"    -> {4, 2}
//   "❤️ i ❤"     -> {0, 2}        a bare ❤ is a text symbol
//   "🌡️ 🌡"      -> {0, 3}        and a bare 🌡: text by default, as Unicode has it
//   "☝🏽"        -> {0, 3}        a skin tone makes a picture of a text symbol
//   "1️⃣ 8-)"     -> {0, 3}
//   "👨‍👩‍👧🇵🇱"     -> {0, 12}
//   "☺ 🄰"       -> none          a text symbol, and no emoji at all
std::vector<TextRun> emojiRuns(std::u16string_view text);

// The same emoji one by one, each a run of its own: what a desktop draws as one picture.
//   "Hej 😂😂!"  -> {4, 2}, {6, 2}
//   "👨‍👩‍👧🇵🇱"    -> {0, 8}, {8, 4}
//   "1️⃣ 8-)"    -> {0, 3}
std::vector<TextRun> eachEmoji(std::u16string_view text);

// True when the whole of a non-empty text is emoji.
bool isAllEmoji(std::u16string_view text);

inline constexpr char32_t kTextSelector = 0xFE0E;
inline constexpr char32_t kEmojiSelector = 0xFE0F;

// The skin tones, U+1F3FB to U+1F3FF (Unicode's Emoji_Modifier).
constexpr bool isSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

// The flag letters, U+1F1E6 to U+1F1FF (Unicode's Regional_Indicator).
constexpr bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// What changes how an emoji looks, not which emoji it is: the presentation selectors (U+FE0E
// text, U+FE0F emoji) and the skin tones.
bool isAppearanceMark(char32_t c);

// One rule for "the same emoji": two texts are the same emoji when their keys are equal, the
// text without its appearance marks. tools/gen_emoji_dictionary.py keeps the same rule
// (same_emoji_key), and tests/data/same_emoji_cases.txt holds cases both are tested on.
//   🏃🏽‍♀️‍➡️ and 🏃‍♀️‍➡️ -> 🏃‍♀‍➡
//       one entry, toned or not, with selectors or without
//   ❤ and ❤️ and ❤︎ -> ❤
//   🙂‍↔️ -> 🙂‍↔
//       keeps its joiner: one entry, not 🙂 and ↔️
std::u16string sameEmojiKey(std::u16string_view text);

// A toned people sequence that has no form without tones: Unicode lists it among the toned forms
// of a one-character emoji, `base`. `key` is the sequence's sameEmojiKey.
//   🫱🏻‍🫲🏼 -> key 🫱‍🫲 (no emoji), base 🤝
//   👩🏻‍🤝‍👩🏼 -> key 👩‍🤝‍👩, base 👭
//   🧑🏻‍❤️‍💋‍🧑🏼 -> key 🧑‍❤‍💋‍🧑, base 💏
// (👩🏻‍❤️‍👨🏼 is not one: 👩‍❤️‍👨 is an emoji of its own.)
struct ToneBase {
    std::u16string_view key;
    char32_t base;
};

// Every such sequence of the emoji data the build read (tools/gen_emoji_sequences.py).
std::span<const ToneBase> toneBases();

}  // namespace grymka::text
