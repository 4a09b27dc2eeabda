/*
 * Checks MeaningSearch::find against a small inline dictionary and against the shipped one, and
 * checks foldForSearch directly. Each parameterized case loads kDictionary afresh through
 * loadDictionary, wraps it in a MeaningSearch and compares the returned slots, order included,
 * with the expected list. Slots count from 1 in file order, and the group title line takes none,
 * as the numbered comments on kDictionary show. The fold cases pin down how text is normalised
 * before matching, so a failing search case can be told apart from a failing fold.
 */
#include "core/dictionary/search/meaning_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/loaded_dictionary.h"

namespace grymka {
namespace {

using ::testing::ElementsAreArray;

struct SearchCase {
    const char* name;
    const char* query;
    std::vector<std::int32_t> expected;
};

// gtest prints a failing case by its name instead of dumping the whole struct with its vector.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// Entry 6 makes "szeroki usmiech" match only if the no-break space counts as a word gap, and entry
// 10 makes "usmiech" and "zolw" match only if combining marks are dropped after folding. Entries 8
// and 9 hold "ab" and "cd", so "bc" would match only if neighbouring meanings were searched as one
// text. Entry 11 has an empty meaning and appears only when the query holds no words.
constexpr const char* kDictionary =
    "[Uśmiechy]\n"
    ":-)##uśmiech\n"                       // 1
    ":-D##Uśmiechnięty od ucha do ucha\n"  // 2
    "@_@##żółw\n"                          // 3
    ";-)##mrugnięcie – żart\n"             // 4
    ";)##mrugnięcie\n"                     // 5
    ":-)##szeroki\xC2\xA0uśmiech\n"        // 6: the same emoticon again, a no-break space
    "##uśmiech bez grymki\n"               // 7: an empty emoticon
    ":3##ab\n"                             // 8
    "x3##cd\n"                             // 9
    ":o##us\xCC\x81miech z\xCC\x87o\xCC\x81\xC5\x82wia\n"  // 10: decomposed accents
    ":|##\n";                                              // 11: no meaning

class Search : public ::testing::TestWithParam<SearchCase> {};

// ElementsAreArray checks order as well as content, so find must return slots in ascending file
// order.
TEST_P(Search, FindsTheEntriesWhoseMeaningHoldsEveryWord) {
    const SearchCase& c = GetParam();
    const auto dictionary = loadDictionary(kDictionary);
    MeaningSearch search(*dictionary);
    EXPECT_THAT(search.find(c.query), ElementsAreArray(c.expected));
}

// "mrug zart" finds 4 but not 5, whose meaning has only "mrugnięcie", so every word must occur.
// "ucha" finds 2 through a substring, and the whitespace-only query returns all eleven slots, the
// empty-meaning slot 11 included.
INSTANTIATE_TEST_SUITE_P(
    Queries, Search,
    ::testing::Values(SearchCase{"WithoutDiacritics", "usmiech", {1, 2, 6, 7, 10}},
                      SearchCase{"WithDiacritics", "uśmiech", {1, 2, 6, 7, 10}},
                      SearchCase{"UpperCaseWithoutDiacritics", "ZOLW", {3, 10}},
                      SearchCase{"UpperCasePolishLetters", "ŻÓŁW", {3, 10}},
                      SearchCase{"EveryWordMustBeThere", "mrug zart", {4}},
                      SearchCase{"WordOrderDoesNotCount", "  ZART\tmrug ", {4}},
                      SearchCase{"InsideLongerWords", "ucha", {2}},
                      SearchCase{"NoBreakSpaceIsASpace", "szeroki usmiech", {6}},
                      SearchCase{"NeverAcrossTwoMeanings", "bc", {}},
                      SearchCase{"NotFound", "kot", {}},
                      SearchCase{"InvalidUtf8FindsNothing", "\xFF", {}},
                      SearchCase{
                          "NoWordsGiveEveryEntry", " \t ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& info) { return info.param.name; });

// The same MeaningSearch answers a repeated query identically after a different one in between, so
// whatever find keeps between calls does not leak into later results.
TEST(SearchAgain, GivesTheSameAnswers) {
    const auto dictionary = loadDictionary(kDictionary);
    MeaningSearch search(*dictionary);
    EXPECT_THAT(search.find("mrug"), ElementsAreArray({4, 5}));
    EXPECT_THAT(search.find("ZOLW"), ElementsAreArray({3, 10}));
    EXPECT_THAT(search.find("mrug"), ElementsAreArray({4, 5}));
}

struct FoldCase {
    const char* name;
    const char* text;
    const char* folded;
};

void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << c.name;
}

class FoldForSearch : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldForSearch, GivesLowerCaseWithoutPolishDiacritics) {
    EXPECT_EQ(foldForSearch(GetParam().text), GetParam().folded);
}

// "OtherLettersStay" shows that lowering covers ASCII and the Polish letters only: "S" becomes "s"
// while "Ä" and "Ö" keep their case and their marks.
INSTANTIATE_TEST_SUITE_P(
    Texts, FoldForSearch,
    ::testing::Values(FoldCase{"PolishLetters", "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż", "acelnoszz acelnoszz"},
                      FoldCase{"Ascii", "Ala Ma KOTA :-D", "ala ma kota :-d"},
                      FoldCase{"OtherLettersStay", "Straße ÄÖ", "straße ÄÖ"},
                      FoldCase{"CombiningMarksDropped", "s\xCC\x81", "s"},
                      FoldCase{"InvalidBytesReplaced", "a\xFF", "a\xEF\xBF\xBD"}),
    [](const auto& info) { return info.param.name; });

// The shipped dictionary finds emoji by their Polish names and keywords, beside emoticons.
TEST(SearchShippedDictionary, FindsEmojiByTheirPolishNames) {
    // The file is read whole and in binary mode so its bytes reach loadDictionary unchanged, at
    // the path given by the GRYMKA_SHIPPED_DICTIONARY macro.
    std::ifstream file(GRYMKA_SHIPPED_DICTIONARY, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const auto dictionary = loadDictionary(bytes.str());
    MeaningSearch search(*dictionary);
    // Found slots are turned into their emoticon texts in a set, so each check asks only whether
    // one emoticon is among the hits, whatever else matches and in whatever order.
    const auto emoticonsFound = [&](const std::string& query) {
        std::set<std::string> found;
        for (const std::int32_t slot : search.find(query)) {
            found.insert(std::string(dictionary->emoticonUtf8(slot)));
        }
        return found;
    };
    // Both the text emoticon "<3" and its emoji spelling must be found by the one word "serce".
    const auto heart = emoticonsFound("serce");
    EXPECT_TRUE(heart.contains("<3"));
    EXPECT_TRUE(heart.contains("\u2764\uFE0F"));
    EXPECT_TRUE(emoticonsFound("flaga polska").contains("\U0001F1F5\U0001F1F1"));
    EXPECT_TRUE(emoticonsFound("zolw").contains("\U0001F422"));
}

}  // namespace
}  // namespace grymka
