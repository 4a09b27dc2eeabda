#pragma once

#include <cstdint>
#include <string_view>

// Unicode's emoji properties of single code points (UTS #51, emoji-data.txt), as the build read
// them from Unicode's data: tools/gen_emoji_properties.py writes the table this looks up.
namespace grymka::text {

enum EmojiProperty : std::uint8_t {
    kEmoji = 1 << 0,                 // may be an emoji at all (with U+FE0F if not by default)
    kEmojiPresentation = 1 << 1,     // drawn as a picture without a selector
    kEmojiModifier = 1 << 2,         // a skin tone
    kEmojiModifierBase = 1 << 3,     // takes a skin tone
    kEmojiComponent = 1 << 4,        // a part of sequences (tones, hair, keycap, tags, ZWJ...)
    kExtendedPictographic = 1 << 5,  // a pictograph, or a code point kept for future ones
};

// The properties of `c`, a combination of EmojiProperty bits (0 for most code points and for
// anything above U+10FFFF).
std::uint8_t emojiProperties(char32_t c);

inline bool hasEmojiProperty(char32_t c, EmojiProperty property) {
    return (emojiProperties(c) & property) != 0;
}

// The Emoji version of the data the table was made from ("17.0").
std::string_view emojiDataVersion();

}  // namespace grymka::text
