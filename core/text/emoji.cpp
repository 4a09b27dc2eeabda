#include "core/text/emoji.h"

#include <array>

#include "core/text/emoji_properties.h"
#include "core/text/utf16.h"

namespace grymka::text {

namespace {

// kToneBases, made at build time.
#include "emoji_tone_bases.inc"

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kKeycapMark = 0x20E3;

bool isTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}

class CodePoints {
public:
    explicit CodePoints(std::u16string_view text) : text_(text) {}

    bool atEnd(std::size_t i) const { return i >= text_.size(); }
    // The code point at i, or 0 past the end.
    char32_t at(std::size_t i) const { return atEnd(i) ? 0 : utf16::codePointAt(text_, i); }
    std::size_t next(std::size_t i) const { return utf16::next(text_, i); }

private:
    std::u16string_view text_;
};

// The end of the emoji that begins at `i`, or `i` when none begins there.
std::size_t emojiEnd(const CodePoints& text, std::size_t i) {
    const char32_t first = text.at(i);
    std::size_t end = text.next(i);
    const char32_t second = text.at(end);
    if (isRegionalIndicator(first)) {
        return isRegionalIndicator(second) ? text.next(end) : i;
    }
    const std::uint8_t properties = emojiProperties(first);
    // Emoji_Presentation holds the skin tones too, but a tone alone is only a colour swatch.
    const bool pictureByDefault = (properties & kEmojiPresentation) != 0 && !isSkinTone(first);
    if (pictureByDefault && second == kTextSelector) {
        return i;  // asked for as text
    }
    const bool selected = (properties & kEmoji) != 0 && second == kEmojiSelector;
    // A toned emoji is a picture even when its base alone is text by default (☝🏽, 🕵🏽).
    const bool toned = (properties & kEmojiModifierBase) != 0 && isSkinTone(second);
    if (!pictureByDefault && !selected && !toned) {
        return i;
    }
    while (!text.atEnd(end)) {
        const char32_t c = text.at(end);
        if (c == kEmojiSelector || c == kKeycapMark || isSkinTone(c) || isTag(c)) {
            end = text.next(end);
        } else if (c == kZeroWidthJoiner &&
                   hasEmojiProperty(text.at(end + 1), kExtendedPictographic)) {
            end = text.next(end + 1);  // the joiner and the pictograph it attaches
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

bool isAppearanceMark(char32_t c) {
    return c == kTextSelector || c == kEmojiSelector || isSkinTone(c);
}

std::u16string sameEmojiKey(std::u16string_view text) {
    std::u16string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); i = utf16::next(text, i)) {
        if (!isAppearanceMark(utf16::codePointAt(text, i))) {
            key.append(text.substr(i, utf16::next(text, i) - i));
        }
    }
    return key;
}

std::vector<TextRun> eachEmoji(std::u16string_view text) {
    const CodePoints points(text);
    std::vector<TextRun> emoji;
    for (std::size_t i = 0; !points.atEnd(i);) {
        const std::size_t end = emojiEnd(points, i);
        if (end == i) {
            i = points.next(i);
            continue;
        }
        emoji.push_back({i, end - i});
        i = end;
    }
    return emoji;
}

std::vector<TextRun> emojiRuns(std::u16string_view text) {
    std::vector<TextRun> runs;
    for (const TextRun& emoji : eachEmoji(text)) {
        if (!runs.empty() && runs.back().offset + runs.back().length == emoji.offset) {
            runs.back().length += emoji.length;
        } else {
            runs.push_back(emoji);
        }
    }
    return runs;
}

std::span<const ToneBase> toneBases() {
    return kToneBases;
}

bool isAllEmoji(std::u16string_view text) {
    const auto runs = emojiRuns(text);
    return runs.size() == 1 && runs.front().length == text.size();
}

}  // namespace grymka::text
