#include "core/text/emoticon_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/loaded_dictionary.h"

namespace grymka {

void PrintTo(const Occurrence& o, std::ostream* os) {
    *os << "{" << o.offset << ", " << o.length << ", slot " << o.slot
        << (o.exact ? ", exact}" : ", variant}");
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct ExplainCase {
    const char* name;
    const char* dictionary;
    std::u16string_view text;
    std::vector<Occurrence> expected;
};

void PrintTo(const ExplainCase& c, std::ostream* os) {
    *os << c.name;
}

class Explain : public ::testing::TestWithParam<ExplainCase> {};

TEST_P(Explain, FindsTheEmoticonsInTheText) {
    const ExplainCase& c = GetParam();
    const auto dictionary = loadDictionary(c.dictionary);
    EmoticonFinder finder(*dictionary);
    EXPECT_THAT(finder.explain(c.text), ElementsAreArray(c.expected));
}

// The dictionary of the worked examples in emoticon_finder.h.
constexpr const char* kSmileys =
    ":-)##uśmiech\n:)##uśmiech bez nosa\n:-))##szeroki uśmiech\n>:-(##złość\n:-(##smutek\n"
    ";)##mrugnięcie\n:-)##drugi uśmiech\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, Explain,
    ::testing::Values(
        // The worked examples.
        ExplainCase{"ExactInASentence", kSmileys, u"Hej :-) ok", {{4, 3, 1, true}}},
        ExplainCase{"BothFormsListedEachFindsItself", kSmileys, u"Hej :) ok", {{4, 2, 2, true}}},
        ExplainCase{"NoseAdded", kSmileys, u";-)", {{0, 3, 6, false}}},
        ExplainCase{"RepeatsGoToTheLongestListedForm", kSmileys, u":-)))", {{0, 5, 3, false}}},
        ExplainCase{"LongestWinsAndConsumesItsText",
                    kSmileys,
                    u">:-(:-(",
                    {{0, 4, 4, true}, {4, 3, 5, true}}},
        ExplainCase{
            "FullWidthPrefersTheFormWithTheSameNose", kSmileys, u"：－）", {{0, 3, 1, false}}},
        // Variants, where the dictionary holds one form only.
        ExplainCase{"NoseLeftOut", ":-(##smutek\n", u"ach :(", {{4, 2, 1, false}}},
        ExplainCase{"RepeatedLastCharacter", ":-)##uśmiech\n", u":-)))!", {{0, 5, 1, false}}},
        ExplainCase{"NoseAndRepeatsTogether", ":-)##uśmiech\n", u":)))", {{0, 4, 1, false}}},
        ExplainCase{"RepeatedEmojiIsOneCharacter",
                    "\xF0\x9F\x98\x80##radość\n",
                    u"\U0001F600\U0001F600\U0001F600",
                    {{0, 6, 1, false}}},
        ExplainCase{"ExactLongFormBeatsRepeatedShortOne",
                    ":-)##a\n:-)))##b\n",
                    u":-)))",
                    {{0, 5, 2, true}}},
        ExplainCase{"NoBreakSpaceAsSpace", "(^ ^)##radość\n", u"(^\u00A0^)", {{0, 5, 1, false}}},
        ExplainCase{
            "FullWidthShrug", "¯\\_(ツ)_/¯##nie wiem\n", u"￣\\＿(ツ)＿/￣", {{0, 9, 1, false}}},
        ExplainCase{"NoseMayEndTheEmoticon", ":-##dziwna mina\n", u"a :- b", {{2, 2, 1, true}}},
        ExplainCase{"LongerVariantBeatsShorterExactForm",
                    ":##dwukropek\n:-)##uśmiech\n",
                    u":)",
                    {{0, 2, 2, false}}},
        ExplainCase{"OnlyColonAndSemicolonHaveNoses", "8)##okulary\n", u"8-)", {}},
        // Duplicates, empty emoticons, case and odd texts.
        ExplainCase{"DuplicateReadsAsTheFirstEntry",
                    ":-)##pierwszy\n:-)##drugi\n",
                    u":-) :)",
                    {{0, 3, 1, true}, {4, 2, 1, false}}},
        ExplainCase{"EmptyEmoticonNeverMatches", "##pusta\n  ##\n", u"abc  ", {}},
        ExplainCase{"CaseCounts", "xD##śmiech\n", u"XD xD", {{3, 2, 1, true}}},
        ExplainCase{
            "PositionsCountUtf16Units", ":)##uśmiech\n", u"\U0001F600 :)", {{3, 2, 1, true}}},
        ExplainCase{
            "LoneSurrogateIsPassedOver", ":)##uśmiech\n", u"\xD83D:)\xDE00", {{1, 2, 1, true}}},
        ExplainCase{"EmptyText", kSmileys, u"", {}},
        ExplainCase{"EmptyDictionary", "", u":-)", {}}),
    [](const auto& info) { return info.param.name; });

TEST(FirstAppearances, ListsEachFoundEmoticonOnceInOrder) {
    const auto dictionary = loadDictionary(":)##uśmiech\n;)##mrugnięcie\n:(##smutek\n");
    EmoticonFinder finder(*dictionary);
    const auto found = finder.explain(u";) a :) b :-) c ;)");
    EXPECT_EQ(found.size(), 4u);
    EXPECT_THAT(firstAppearances(found), ElementsAre(2, 1));
    EXPECT_THAT(firstAppearances({}), IsEmpty());
}

// Every emoticon of the bundled dictionary, explained on its own, reads as itself: its first
// entry, exactly, the whole text.
TEST(ExplainBundledDictionary, EveryEmoticonFindsItsFirstEntry) {
    std::ifstream file(GRYMKA_BUNDLED_DICTIONARY, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const auto dictionary = loadDictionary(bytes.str());
    ASSERT_GT(dictionary->EntryCount(), 100);
    EmoticonFinder finder(*dictionary);
    std::map<std::u16string, std::int32_t> firstSlot;
    for (std::int32_t slot = 1; slot <= dictionary->EntryCount(); ++slot) {
        firstSlot.emplace(dictionary->Emoticons(slot), slot);
    }
    for (const auto& [emoticon, slot] : firstSlot) {
        if (emoticon.empty()) {
            continue;
        }
        EXPECT_THAT(finder.explain(emoticon),
                    ElementsAre(Occurrence{0, emoticon.size(), slot, true}))
            << dictionary->emoticonUtf8(slot);
    }
}

}  // namespace
}  // namespace grymka
