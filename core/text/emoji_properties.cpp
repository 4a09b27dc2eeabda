#include "core/text/emoji_properties.h"

#include <algorithm>
#include <array>

namespace grymka::text {

namespace {

// kEmojiDataVersion and kEmojiPropertyTable, made at build time.
#include "emoji_properties.inc"

}  // namespace

std::uint8_t emojiProperties(char32_t c) {
    if (c < 0x23 || c > 0x10FFFF) {
        return 0;  // below '#' only controls and spaces, the most common case by far
    }
    // The last boundary at or before c; the table begins at U+0000, so there is one.
    const std::uint32_t key = (std::uint32_t{c} << 8) | 0xFFu;
    const auto after =
        std::upper_bound(kEmojiPropertyTable.begin(), kEmojiPropertyTable.end(), key);
    return static_cast<std::uint8_t>(*(after - 1) & 0xFFu);
}

std::string_view emojiDataVersion() {
    return kEmojiDataVersion;
}

}  // namespace grymka::text
