#pragma once

#include <cstddef>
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
// joined. An emoji is a code point shown as a picture by default (U+1F300 and up, and the
// older symbols Unicode gives emoji presentation, such as ⌚ or ✅), or any character followed
// by U+FE0F, or a pair of regional indicators (a flag); it takes along its skin tone, selector,
// keycap mark and tag characters, and whatever a zero-width joiner attaches.
//   "Hej 😂!"    -> {4, 2}
//   "❤️ i ❤"     -> {0, 2}        a bare ❤ is a text symbol
//   "1️⃣ 8-)"     -> {0, 3}
//   "👨‍👩‍👧🇵🇱"     -> {0, 12}
//   "☺"         -> none
std::vector<TextRun> emojiRuns(std::u16string_view text);

// True when the whole of a non-empty text is emoji.
bool isAllEmoji(std::u16string_view text);

// The pieces the finder shares: the presentation selectors, skin tones (U+1F3FB to U+1F3FF)
// and flag letters (U+1F1E6 to U+1F1FF).
inline constexpr char32_t kTextSelector = 0xFE0E;
inline constexpr char32_t kEmojiSelector = 0xFE0F;
bool isSkinTone(char32_t c);
bool isRegionalIndicator(char32_t c);

}  // namespace grymka::text
