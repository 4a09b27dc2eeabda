/*
 * Tests the emoji helpers of emoji.h on UTF-16 text. emojiRuns marks the spans drawn as pictures,
 * as {offset, length} in UTF-16 units. eachEmoji splits those spans into single emoji. isAllEmoji
 * asks whether the whole text is such pictures. sameEmojiKey is checked against cases in a file
 * shared with the dictionary's generator, and against isAppearanceMark one code point at a time.
 */
#include "core/text/emoji.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/text/utf16.h"

namespace grymka::text {

// Prints a run as {offset, length} in gmock's failure messages for ElementsAreArray.
void PrintTo(const TextRun& run, std::ostream* os) {
    *os << "{" << run.offset << ", " << run.length << "}";
}

namespace {

// Shared by the EmojiRuns and EachEmoji suites. expected lists runs in text order, in UTF-16
// units.
struct RunsCase {
    const char* name;
    std::u16string_view text;
    std::vector<TextRun> expected;
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << c.name;
}

class EmojiRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(EmojiRuns, MarksWhatIsDrawnAsAPicture) {
    // ElementsAreArray needs the same number of runs, in the same order, with equal offsets and
    // lengths.
    EXPECT_THAT(emojiRuns(GetParam().text), ::testing::ElementsAreArray(GetParam().expected));
}

// In "Hej 😂!", the four units of "Hej " come first and U+1F602 is a surrogate pair, giving {4, 2}.
// In TextSelectorKeepsText, U+231A with FE0E stays text, and the bare U+231A at unit 3 gives {3,
// 1}. A lone surrogate, or an empty text, gives no runs.
INSTANTIATE_TEST_SUITE_P(
    Texts, EmojiRuns,
    ::testing::Values(
        RunsCase{"EmojiInASentence", u"Hej \U0001F602!", {{4, 2}}},
        RunsCase{"SelectorMakesAPicture", u"\u2764\uFE0F i \u2764", {{0, 2}}},
        RunsCase{"TextSelectorKeepsText", u"\u231A\uFE0E \u231A", {{3, 1}}},
        RunsCase{"KeycapButNotPlainDigits", u"1\uFE0F\u20E3 8-) 123", {{0, 3}}},
        RunsCase{"FamilyAndFlagJoinOneRun",
                 u"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1F5\U0001F1F1",
                 {{0, 12}}},
        RunsCase{"SkinToneAndSequence", u"a\U0001F926\U0001F3FB\u200D\u2640\uFE0F b", {{1, 7}}},
        RunsCase{"TagSequenceFlag",
                 u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
                 {{0, 14}}},
        RunsCase{"TextSymbolsAndEmoticons", u"\u263A \u2665 :-) <3 \u00AF\\_(\u30C4)_/\u00AF", {}},
        RunsCase{"LoneRegionalIndicatorOrToneIsNoPicture", u"\U0001F1F5 \U0001F3FD", {}},
        RunsCase{"TextDefaultEmojiNeedsItsSelector", u"\U0001F321\uFE0F \U0001F321", {{0, 3}}},
        RunsCase{"SymbolsTextByDefault", u"\u3030 \u303D \u3297 \u3299\uFE0F", {{6, 2}}},
        RunsCase{"NoEmojiBesideTheEmojiBlocks", u"\U0001F130\U0001F700\U0001F800\U0001FA00", {}},
        RunsCase{"SelectorOnANonEmojiIsText", u"a\uFE0F \u2661\uFE0F", {}},
        RunsCase{"ToneMakesAPictureOfATextSymbol",
                 u"\u261D\U0001F3FD \U0001F575\U0001F3FB\u200D\u2640\uFE0F",
                 {{0, 3}, {4, 7}}},
        RunsCase{"ToneOnANonBaseIsNoPicture", u"\u2764\U0001F3FD", {}},
        RunsCase{"JoinerAttachesOnlyPictographs",
                 u"\U0001F642\u200D\u2194\uFE0F \U0001F469\u200Da",
                 {{0, 5}, {6, 2}}},
        RunsCase{"LoneSurrogates", u"\xD83D x \xDE02", {}}, RunsCase{"Empty", u"", {}}),
    [](const auto& info) { return info.param.name; });

// Each emoji apart, as a desktop draws them one picture after another.
class EachEmoji : public ::testing::TestWithParam<RunsCase> {};

TEST_P(EachEmoji, SplitsTheRunsIntoPictures) {
    // Each expected run is one emoji, never a whole span of neighbours.
    EXPECT_THAT(eachEmoji(GetParam().text), ::testing::ElementsAreArray(GetParam().expected));
}

// FamilyThenFlag: three surrogate pairs and two joiners make 8 units, then the flag's two regional
// indicators make 4. FlagLettersPairInOrder: five indicators pair from the left into {0, 4} and
// {4, 4}, and the fifth, alone, is no picture.
INSTANTIATE_TEST_SUITE_P(
    Texts, EachEmoji,
    ::testing::Values(RunsCase{"NeighboursApart", u"Hej \U0001F602\U0001F602!", {{4, 2}, {6, 2}}},
                      RunsCase{"FamilyThenFlag",
                               u"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1F5\U0001F1F1",
                               {{0, 8}, {8, 4}}},
                      RunsCase{"FlagLettersPairInOrder",
                               u"\U0001F1F5\U0001F1F1\U0001F1E9\U0001F1EA\U0001F1FA",
                               {{0, 4}, {4, 4}}},
                      RunsCase{"ToneSelectorAndKeycapStayWithTheirEmoji",
                               u"\U0001F44D\U0001F3FD\u2764\uFE0F1\uFE0F\u20E3",
                               {{0, 4}, {4, 2}, {6, 3}}},
                      RunsCase{"JoinedEmojiIsOne",
                               u"\U0001F926\U0001F3FB\u200D\u2640\uFE0F\U0001F602",
                               {{0, 7}, {7, 2}}},
                      RunsCase{"NoEmoji", u":-) \u263A", {}}),
    [](const auto& info) { return info.param.name; });

TEST(IsAllEmoji, OnlyWhenTheWholeTextIsPictures) {
    // U+1F321 is text by default, so it counts only with its FE0F selector.
    EXPECT_TRUE(isAllEmoji(u"\U0001F321\uFE0F"));
    EXPECT_FALSE(isAllEmoji(u"\U0001F321"));  // text by default
    EXPECT_TRUE(isAllEmoji(u"\U0001F602"));
    EXPECT_TRUE(isAllEmoji(u"\u2764\uFE0F\U0001F44D\U0001F3FD"));
    // One trailing space is enough to make the text not all emoji.
    EXPECT_FALSE(isAllEmoji(u"\U0001F602 "));
    EXPECT_FALSE(isAllEmoji(u":-)"));
    // An empty text holds no picture, so it is not all emoji.
    EXPECT_FALSE(isAllEmoji(u""));
}

// Cases shared with the dictionary's generator, in tests/data/same_emoji_cases.txt:
// "<text> ; <key>  # comment", code points in hex.
std::u16string fromHex(const std::string& codePoints) {
    // Each hex word becomes one code point, appended as one or two UTF-16 units. A word that is
    // not hex makes stoul throw.
    std::istringstream words(codePoints);
    std::u16string text;
    std::string word;
    while (words >> word) {
        utf16::append(static_cast<char32_t>(std::stoul(word, nullptr, 16)), text);
    }
    return text;
}

// Each line's text must give exactly the key on that line. Then each of its code points alone must
// give an empty key exactly when isAppearanceMark names it.
TEST(SameEmojiKey, FollowsTheSharedCases) {
    std::ifstream file(GRYMKA_SAME_EMOJI_CASES);
    // ASSERT, since without the file no case would run.
    ASSERT_TRUE(file) << GRYMKA_SAME_EMOJI_CASES;
    int cases = 0;
    std::string line;
    // number counts every physical line, skipped ones included, so a failure names the file's real
    // line.
    for (int number = 1; std::getline(file, line); ++number) {
        // The comment is kept before the line is cut, so failure messages can show what the case
        // is about.
        const std::string comment =
            line.find('#') == std::string::npos ? std::string() : line.substr(line.find('#'));
        line = line.substr(0, line.find('#'));
        const auto semicolon = line.find(';');
        // Lines with no ';' (blank, or comment only) are no cases.
        if (semicolon == std::string::npos) {
            continue;
        }
        const std::u16string text = fromHex(line.substr(0, semicolon));
        EXPECT_EQ(sameEmojiKey(text), fromHex(line.substr(semicolon + 1)))
            << "line " << number << " " << comment;
        // Each mark the key drops is one isAppearanceMark names.
        for (std::size_t i = 0; i < text.size(); i = utf16::next(text, i)) {
            // utf16::next returns the index past the code point at i, so one holds exactly one
            // code point: one unit, or a surrogate pair.
            const std::u16string one = text.substr(i, utf16::next(text, i) - i);
            EXPECT_EQ(sameEmojiKey(one).empty(), isAppearanceMark(utf16::codePointAt(text, i)))
                << "line " << number;
        }
        ++cases;
    }
    // At least 10 cases must have run, so a file cut short or misparsed cannot pass with almost
    // nothing checked.
    EXPECT_GE(cases, 10);
}

}  // namespace
}  // namespace grymka::text
