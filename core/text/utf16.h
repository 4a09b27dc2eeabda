#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code points in a UTF-16 text, as the interface hands it over: it may hold lone surrogates (a
// clipboard may), and each reads as a code point of its own, so a walk never stops or skips.
// Whole texts are converted with utfcpp (text.h); these are the single steps it lacks.
//   codePointAt(u"a\U0001F602", 1) == 0x1F602     next(u"a\U0001F602", 1) == 3
//   codePointAt(u"\xD83D!", 0) == 0xD83D          previous(u"a\U0001F602", 3) == 1
namespace grymka::text::utf16 {

constexpr bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Whether text[i] and text[i + 1] are a high and a low surrogate.
constexpr bool isPairAt(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]);
}

// The code point that begins at text[i] (i < text.size()).
constexpr char32_t codePointAt(std::u16string_view text, std::size_t i) {
    if (isPairAt(text, i)) {
        return 0x10000 + ((char32_t{text[i]} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    }
    return text[i];
}

// Where the code point after the one at text[i] begins (i < text.size()).
constexpr std::size_t next(std::u16string_view text, std::size_t i) {
    return i + (isPairAt(text, i) ? 2 : 1);
}

// Where the code point that ends right before text[i] begins (0 < i <= text.size()).
constexpr std::size_t previous(std::u16string_view text, std::size_t i) {
    return i >= 2 && isPairAt(text, i - 2) ? i - 2 : i - 1;
}

// How many units a code point takes.
constexpr std::size_t unitCount(char32_t c) {
    return c > 0xFFFF ? 2 : 1;
}

// The two halves of a code point above U+FFFF.
constexpr char16_t highSurrogateOf(char32_t c) {
    return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
}
constexpr char16_t lowSurrogateOf(char32_t c) {
    return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

inline void append(char32_t c, std::u16string& out) {
    if (c > 0xFFFF) {
        out.push_back(highSurrogateOf(c));
        out.push_back(lowSurrogateOf(c));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace grymka::text::utf16
