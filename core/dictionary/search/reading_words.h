#pragma once

#include <array>
#include <string_view>

// The words the lexer and the classifier know by name, in one place: what a reader knows about
// the language around an emoticon. Lower case; a word matches when it begins with a stem.
namespace grymka::reading_words {

// After these a capital and a colon name a drive or a language, not a face: "na dysku C:",
// "stacją dyskietek B:", "Format C:", "w standardzie C:", "język C:".
inline constexpr std::array<std::u16string_view, 9> kDriveStems = {
    u"dysk",     u"partycj", u"napęd",  u"wolumin", u"stacj",
    u"standard", u"język",   u"format", u"drive"};

// After these an empty pair of brackets is named, not a hug: "nawiasy klamrowe {}",
// "w nawiasach kwadratowych []", "curly braces {}".
inline constexpr std::array<std::u16string_view, 7> kBracketStems = {
    u"nawias", u"klamr", u"kwadrat", u"bracket", u"brace", u"znak", u"symbol"};

// Words between two pieces of notation that leave both notation: ":q lub :Q", "^^ i ,,".
inline constexpr std::array<std::u16string_view, 9> kConjunctions = {
    u"i", u"a", u"lub", u"albo", u"oraz", u"czy", u"or", u"and", u"und"};

// Schemes whose links may be written with one slash ("file:/etc", "smb:/serwer"); any scheme
// may be written with two.
inline constexpr std::array<std::u16string_view, 12> kOneSlashSchemes = {
    u"file", u"http", u"https", u"ftp", u"sftp", u"smb",
    u"nfs",  u"ssh",  u"git",   u"svn", u"man",  u"info"};

// Emoticons of letters that are words of the language, read as words: "to owo o+x".
inline constexpr std::array<std::u16string_view, 1> kWordsNotFaces = {u"owo"};
// Abbreviations that cite an example: a face after "(np." is the example, not a face of the
// writer's ("(np. :-) bash sprawdza").
inline constexpr std::array<std::u16string_view, 2> kExampleAbbreviations = {u"np.", u"e.g."};

// Whether `word` begins with one of `stems`, ignoring ASCII case.
template <std::size_t N>
bool beginsWithStem(std::u16string_view word, const std::array<std::u16string_view, N>& stems) {
    for (const std::u16string_view stem : stems) {
        if (word.size() < stem.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < stem.size() && same; ++i) {
            const char16_t w = word[i];
            same = stem[i] == (w >= u'A' && w <= u'Z' ? static_cast<char16_t>(w + 0x20) : w);
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Whether `word` is one of `words` exactly, ignoring ASCII case.
template <std::size_t N>
bool isOneOf(std::u16string_view word, const std::array<std::u16string_view, N>& words) {
    for (const std::u16string_view candidate : words) {
        if (candidate.size() == word.size() && beginsWithStem(word, std::array{candidate})) {
            return true;
        }
    }
    return false;
}

}  // namespace grymka::reading_words
