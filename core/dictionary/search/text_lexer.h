#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A text cut once, left to right, into typed tokens: what the classifier (emoticon_classifier.h)
// decides over. One pass, linear in the text; every character is read in its plain form
// (plain_form.h), and a line ends at LF, CR or CRLF alike.
namespace grymka {

enum class TokenKind : std::uint8_t {
    Word,        // letters and digits, inner ' and -: "korzystać", "eth0", "x-D", "don't"
    Number,      // "12:30", "8:00-16:00", "3:2", "1.2.3", "12,50", "2^5", "beef:3::/64"
    Symbols,     // a run of anything else but spaces: ":)", "(", ":):)", "<>/?:|"
    Emoji,       // a pictograph with its tones, selectors and joined parts: "👍🏽"
    Link,        // "https://x.pl/a", "file:/etc", "www.x.pl", "ala@x.pl", "nas.pl:/dane"
    Path,        // "C:\Dane", "D:/Kopie", "~/.config", "./a", "../a", "/usr/bin", "\\serwer\a"
    Notation,    // ":s/a/b/", "$ ls", "%s", "-D", "--suffix=X", "x=3", "a:x:0:0", "format:xxx"
    TimeStamp,   // "[21:04]", "[01:42:29]", "22:14" before a nickname
    Nickname,    // "<ola>", "< ola>", "<@ola>", "ola:" at a line's start
    QuoteMarks,  // "> ", "> > ", ">>" at a line's start
};

// Whether no emoticon is read inside a token of this kind.
constexpr bool hidesText(TokenKind kind) {
    return kind >= TokenKind::Link;
}

// Offsets of 32 bits keep a long text's tokens small; EmoticonFinder explains a text longer than
// that in pieces (kMaxLexedLength).
struct Token {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    TokenKind kind = TokenKind::Word;
    bool spaceBefore = false;  // a space, a line's start or the text's start comes before it
};

inline constexpr std::size_t kMaxLexedLength = 0x7FFFFFFF;

class LexedText {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // `text` is at most kMaxLexedLength units long.
    explicit LexedText(std::u16string_view text);

    std::u16string_view text() const { return text_; }
    const std::vector<Token>& tokens() const { return tokens_; }

    // The index of the first token that ends after `position` (tokens().size() when none).
    std::size_t tokenFrom(std::size_t position) const;
    // The index of the token that holds `position`, or kNone (a space, a line break).
    std::size_t tokenAt(std::size_t position) const;

    // The line that holds `position`: where it begins and where its text ends (before its break).
    std::size_t lineBegin(std::size_t position) const;
    std::size_t lineEnd(std::size_t position) const;

    // The other half of the bracket or quote at `position`, as paired within one utterance, or
    // kNone: unpaired, or no bracket there.
    std::size_t partnerOf(std::size_t position) const;

private:
    struct Line {
        std::size_t begin;
        std::size_t end;
    };
    struct Pair {
        std::size_t at;
        std::size_t partner;
    };
    friend class Lexer;

    std::u16string_view text_;
    std::vector<Token> tokens_;
    std::vector<Line> lines_;
    std::vector<Pair> pairs_;  // both halves of every pair, by position
};

}  // namespace grymka
