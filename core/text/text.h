#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text rules shared by the loader and the commands. Stored texts are UTF-8; the program's
// interface speaks UTF-16, and lengths, positions and comparisons count UTF-16 code units.
namespace grymka::text {

enum class Encoding { Utf8, Windows1250 };

bool isValidUtf8(std::string_view bytes);
// How many bytes are above 0x7F: each may take up to three bytes once read as Windows-1250.
std::size_t countHighBytes(std::string_view bytes);

// "\xEF\xBB\xBF", which a UTF-8 file may begin with.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Appends the UTF-8 form of Windows-1250 bytes to `out`. The five bytes the code page leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) become the C1 control of the same number, as
// Windows itself decodes them, so no byte is ever lost.
void appendWindows1250AsUtf8(std::string_view bytes, std::string& out);

// Appends the Windows-1250 form of valid UTF-8 text to `out`, the reverse of the above (the C1
// controls go back to the five undefined bytes). Returns false, leaving `out` as it was, when a
// character has no Windows-1250 form (an emoji, a Cyrillic letter).
bool appendUtf8AsWindows1250(std::string_view validUtf8, std::string& out);

// Appends `bytes` with every invalid UTF-8 sequence replaced by U+FFFD.
void appendUtf8Repaired(std::string_view bytes, std::string& out);

// Removes leading and trailing U+0020 only: tabs and other white space stay. Inline and plain:
// the loader trims two fields of every line.
inline std::string_view trimSpaces(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first != last && text[first] == ' ') {
        ++first;
    }
    while (last != first && text[last - 1] == ' ') {
        --last;
    }
    return text.substr(first, last - first);
}

std::u16string toUtf16(std::string_view validUtf8);
// Appends the UTF-16 form to `out`, whose memory a caller converting many pieces keeps.
void appendUtf16(std::string_view validUtf8, std::u16string& out);
std::string toUtf8(std::u16string_view utf16);  // lone surrogates become U+FFFD

// Tests whether the UTF-16 form of a stored (valid UTF-8) text begins with a given prefix, code
// unit by code unit, without converting the text. Built once per filter, used on every slot.
// Example: the text "\xF0\x9F\x98\x80" (U+1F600, the pair D83D DE00) begins with the prefix
// u"\xD83D", with u"\xD83D\xDE00", and not with u"\xDE00".
class Utf16PrefixMatcher {
public:
    explicit Utf16PrefixMatcher(std::u16string_view prefix);
    bool matches(std::string_view utf8) const {
        if (trailingHigh_ != 0 || impossible_) {
            return matchesOtherwise(utf8);
        }
        // A prefix that ends in a whole character is a plain byte prefix. The filter tests it
        // on every entry and it is only a few bytes long, so a loop here beats a memcmp call.
        if (utf8.size() < head_.size()) {
            return false;
        }
        for (std::size_t i = 0; i < head_.size(); ++i) {
            if (utf8[i] != head_[i]) {
                return false;
            }
        }
        return true;
    }

    // What an index may narrow the candidates by: every match begins with head() in UTF-8; with
    // endsInHalfPair() it goes on with a four-byte character; impossible() matches nothing.
    std::string_view head() const { return head_; }
    bool endsInHalfPair() const { return trailingHigh_ != 0; }
    bool impossible() const { return impossible_; }

private:
    bool matchesOtherwise(std::string_view utf8) const;

    std::string head_;           // the prefix in UTF-8, up to an unpaired last high surrogate
    char16_t trailingHigh_ = 0;  // that surrogate, or 0
    bool impossible_ = false;    // a lone surrogate no well-formed text can contain
};

}  // namespace grymka::text
