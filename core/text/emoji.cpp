#include "core/text/emoji.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/text/utf16.h"

namespace grymka::text {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kKeycapMark = 0x20E3;

// Characters below U+1F000 that are shown as pictures without a selector (Emoji_Presentation in
// Unicode's emoji-data.txt).
constexpr std::array<std::pair<char32_t, char32_t>, 36> kPictureByDefault = {{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3299},
}};

bool isTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}

bool isPictureByDefault(char32_t c) {
    if (c >= 0x1F000 && c <= 0x1FAFF) {
        return !isSkinTone(c) && !isRegionalIndicator(c);
    }
    return std::any_of(kPictureByDefault.begin(), kPictureByDefault.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

class CodePoints {
public:
    explicit CodePoints(std::u16string_view text) : text_(text) {}

    bool atEnd(std::size_t i) const { return i >= text_.size(); }
    char32_t at(std::size_t i) const { return utf16::codePointAt(text_, i); }
    std::size_t next(std::size_t i) const { return utf16::next(text_, i); }

private:
    std::u16string_view text_;
};

// The end of the emoji that begins at `i`, or `i` when none begins there.
std::size_t emojiEnd(const CodePoints& text, std::size_t i) {
    const char32_t first = text.at(i);
    std::size_t end = text.next(i);
    if (isRegionalIndicator(first)) {
        return !text.atEnd(end) && isRegionalIndicator(text.at(end)) ? text.next(end) : i;
    }
    const bool selected = !text.atEnd(end) && text.at(end) == kEmojiSelector;
    if (!isPictureByDefault(first) && !selected) {
        return i;
    }
    if (isPictureByDefault(first) && !text.atEnd(end) && text.at(end) == kTextSelector) {
        return i;  // asked for as text
    }
    while (!text.atEnd(end)) {
        const char32_t c = text.at(end);
        if (c == kEmojiSelector || c == kKeycapMark || isSkinTone(c) || isTag(c)) {
            end = text.next(end);
        } else if (c == kZeroWidthJoiner && !text.atEnd(end + 1)) {
            end = text.next(end + 1);  // the joiner and what it attaches
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

bool isSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

std::vector<TextRun> emojiRuns(std::u16string_view text) {
    const CodePoints points(text);
    std::vector<TextRun> runs;
    for (std::size_t i = 0; !points.atEnd(i);) {
        const std::size_t end = emojiEnd(points, i);
        if (end == i) {
            i = points.next(i);
            continue;
        }
        if (!runs.empty() && runs.back().offset + runs.back().length == i) {
            runs.back().length += end - i;
        } else {
            runs.push_back({i, end - i});
        }
        i = end;
    }
    return runs;
}

bool isAllEmoji(std::u16string_view text) {
    const auto runs = emojiRuns(text);
    return runs.size() == 1 && runs.front().length == text.size();
}

}  // namespace grymka::text
