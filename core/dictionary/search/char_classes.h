#pragma once

#include <string_view>

// Kinds of characters as the lexer and the classifier see them, each asked of a plain form.
namespace grymka::chars {

constexpr bool isDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

constexpr bool isAsciiLetter(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

constexpr bool isAsciiUpper(char16_t u) {
    return u >= u'A' && u <= u'Z';
}

constexpr bool isAsciiAlnum(char16_t u) {
    return isDigit(u) || isAsciiLetter(u);
}

// A letter or digit that a word or number is made of: Latin (Polish too), Greek, Cyrillic, and
// "_", which joins names in code and nicknames.
constexpr bool isWordUnit(char16_t u) {
    return isAsciiAlnum(u) || u == u'_' ||
           (u >= 0x00C0 && u <= 0x024F && u != 0x00D7 && u != 0x00F7) ||
           (u >= 0x0370 && u <= 0x052F);
}

constexpr bool isLineBreak(char16_t u) {
    return u == u'\n' || u == u'\r';
}

constexpr bool isSpace(char16_t u) {
    switch (u) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

// Symbols that join code and markup into one token.
constexpr bool isCodeSymbol(char16_t u) {
    return std::u16string_view(u"^$=/\\{}<>@#%&*+|~`").find(u) != std::u16string_view::npos;
}

constexpr bool isOpener(char16_t u) {
    return u == u'(' || u == u'[' || u == u'{';
}

constexpr bool isCloser(char16_t u) {
    return u == u')' || u == u']' || u == u'}';
}

// What ends a sentence.
constexpr bool isSentenceEnd(char16_t u) {
    return u == u'.' || u == u'!' || u == u'?';
}

}  // namespace grymka::chars
