#include "core/text/emoji.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace grymka::text {

void PrintTo(const TextRun& run, std::ostream* os) {
    *os << "{" << run.offset << ", " << run.length << "}";
}

namespace {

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
    EXPECT_THAT(emojiRuns(GetParam().text), ::testing::ElementsAreArray(GetParam().expected));
}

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
        RunsCase{"LoneSurrogates", u"\xD83D x \xDE02", {}}, RunsCase{"Empty", u"", {}}),
    [](const auto& info) { return info.param.name; });

TEST(IsAllEmoji, OnlyWhenTheWholeTextIsPictures) {
    EXPECT_TRUE(isAllEmoji(u"\U0001F602"));
    EXPECT_TRUE(isAllEmoji(u"\u2764\uFE0F\U0001F44D\U0001F3FD"));
    EXPECT_FALSE(isAllEmoji(u"\U0001F602 "));
    EXPECT_FALSE(isAllEmoji(u":-)"));
    EXPECT_FALSE(isAllEmoji(u""));
}

}  // namespace
}  // namespace grymka::text
