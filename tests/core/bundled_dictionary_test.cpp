#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/text/text.h"
#include "tests/support/recording_rows.h"

namespace grymka {
namespace {

// The dictionary that ships with the program loads whole, as UTF-8, with every entry distinct.
TEST(BundledDictionary, LoadsWithTheExpectedCounts) {
    const std::filesystem::path file = GRYMKA_BUNDLED_DICTIONARY;
    Dictionary dictionary;
    RecordingRows list;
    dictionary.LoadM_0(file);
    dictionary.LoadM(file, list);
    EXPECT_EQ(dictionary.encoding(), text::Encoding::Utf8);
    EXPECT_EQ(dictionary.LineCount(), 578);
    EXPECT_EQ(dictionary.EntryCount(), 526);
    EXPECT_EQ(list.rows.size(), static_cast<std::size_t>(dictionary.EntryCount()));

    std::set<std::u16string> emoticons;
    for (std::int32_t slot = 1; slot <= dictionary.EntryCount(); ++slot) {
        EXPECT_FALSE(dictionary.Emoticons(slot).empty()) << slot;
        EXPECT_FALSE(dictionary.Meanings(slot).empty()) << slot;
        EXPECT_TRUE(emoticons.insert(dictionary.Emoticons(slot)).second)
            << "emoticon listed twice at slot " << slot;
    }
    EXPECT_EQ(dictionary.Emoticons(1), u":-)");
}

// The file the program ships, the emoji after the emoticons, loads whole with every entry
// distinct, and begins with the hand-written entries as they stand.
TEST(ShippedDictionary, HoldsTheHandWrittenEntriesFirstAndNothingTwice) {
    Dictionary handWritten;
    handWritten.load(GRYMKA_BUNDLED_DICTIONARY);
    Dictionary shipped;
    shipped.load(GRYMKA_SHIPPED_DICTIONARY);
    EXPECT_EQ(shipped.encoding(), text::Encoding::Utf8);
    ASSERT_GE(shipped.EntryCount(), handWritten.EntryCount());
    for (std::int32_t slot = 1; slot <= handWritten.EntryCount(); ++slot) {
        ASSERT_EQ(shipped.emoticonUtf8(slot), handWritten.emoticonUtf8(slot)) << slot;
        ASSERT_EQ(shipped.meaningUtf8(slot), handWritten.meaningUtf8(slot)) << slot;
    }
    std::set<std::string_view> emoticons;
    for (std::int32_t slot = 1; slot <= shipped.EntryCount(); ++slot) {
        EXPECT_FALSE(shipped.meaningUtf8(slot).empty()) << slot;
        EXPECT_TRUE(emoticons.insert(shipped.emoticonUtf8(slot)).second)
            << "listed twice at slot " << slot << ": " << shipped.emoticonUtf8(slot);
    }
}

// Pairs of emoji that mean more together (🫵😂 is laughing at someone, not "you" and a laugh)
// and kaomoji that hold a shorter one are entries of their own; the finder takes the longest
// candidate at each place, so in the shipped dictionary they are read whole, in any of the
// forms the finder accepts, and their parts still stand for themselves apart.
struct WholeEntryCase {
    const char* name;
    const char* text;
    // Each occurrence as written in the text, and the emoticon of the entry it is read as.
    std::vector<std::pair<std::string, std::string>> found;
};

void PrintTo(const WholeEntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedDictionaryReads : public ::testing::TestWithParam<WholeEntryCase> {
protected:
    static void SetUpTestSuite() {
        shipped_ = std::make_unique<Dictionary>();
        shipped_->load(GRYMKA_SHIPPED_DICTIONARY);
        Dictionary handWritten;
        handWritten.load(GRYMKA_BUNDLED_DICTIONARY);
        hasEmojiSection_ = shipped_->EntryCount() > handWritten.EntryCount();
    }
    static void TearDownTestSuite() { shipped_.reset(); }
    static inline std::unique_ptr<Dictionary> shipped_;
    static inline bool hasEmojiSection_ = false;
};

TEST_P(ShippedDictionaryReads, TheLongestEntryWhole) {
    if (!hasEmojiSection_) {
        GTEST_SKIP() << "built without the emoji section (GRYMKA_EMOJI=OFF): no single emoji";
    }
    const WholeEntryCase& c = GetParam();
    const std::u16string text = text::toUtf16(c.text);
    EmoticonFinder finder(*shipped_);
    std::vector<std::pair<std::string, std::string>> found;
    for (const Occurrence& o : finder.explain(text)) {
        found.emplace_back(text::toUtf8(std::u16string_view(text).substr(o.offset, o.length)),
                           std::string(shipped_->emoticonUtf8(o.slot)));
    }
    EXPECT_THAT(found, ::testing::ElementsAreArray(c.found));
}

INSTANTIATE_TEST_SUITE_P(
    PairsAndLongKaomoji, ShippedDictionaryReads,
    ::testing::Values(
        WholeEntryCase{"LaughingAtSomeone", "serio? 🫵😂", {{"🫵😂", "🫵😂"}}},
        WholeEntryCase{"BeggingWithASkinTone", "proszę 😭🙏🏽", {{"😭🙏🏽", "😭🙏"}}},
        WholeEntryCase{"CaughtOnCamera", "🤨📸 mam cię", {{"🤨📸", "🤨📸"}}},
        WholeEntryCase{
            "SpeechlessWithoutSelectors", "👁👄👁", {{"👁👄👁", "👁️👄👁️"}}},
        WholeEntryCase{"PolishColoursWithoutTheSelector",
                       "🤍❤ 🇵🇱",
                       {{"🤍❤", "🤍❤️"}, {"🇵🇱", "🇵🇱"}}},
        WholeEntryCase{"PolishColoursTheOtherWayRound", "❤🤍", {{"❤🤍", "❤️🤍"}}},
        WholeEntryCase{"ErmActuallyWithASkinTone",
                       "🤓☝🏽 no właśnie",
                       {{"🤓☝🏽", "🤓☝️"}}},
        WholeEntryCase{"ShushYouKnowWithASkinTone",
                       "🤫🧏🏻‍♂️",
                       {{"🤫🧏🏻‍♂️", "🤫🧏‍♂️"}}},
        // Punctuation faces of Polish chats, where they stand alone.
        WholeEntryCase{"CommaForDot", "no pięknie -,-", {{"-,-", "-,-"}}},
        WholeEntryCase{"SemicolonPout", "szkoda ;<", {{";<", ";<"}}},
        WholeEntryCase{"CandleSecondForm", "Dziadek odszedł [']", {{"[']", "[']"}}},
        // Read from the left: the laugh before the pair is a laugh of its own.
        WholeEntryCase{
            "PairAfterItsOwnPart", "😂🫵😂", {{"😂", "😂"}, {"🫵😂", "🫵😂"}}},
        WholeEntryCase{"PartsApart", "🫵 😂", {{"🫵", "🫵"}, {"😂", "😂"}}},
        WholeEntryCase{"PartsTheOtherWayRound", "🙏😭", {{"🙏", "🙏"}, {"😭", "😭"}}},
        WholeEntryCase{
            "LennyWithAWand", "( ͡° ͜ʖ ͡°)つ──☆*:・ﾟ", {{"( ͡° ͜ʖ ͡°)つ──☆*:・ﾟ", "( ͡° ͜ʖ ͡°)つ──☆*:・ﾟ"}}},
        // Of the two entries a longer laugh could stand for, the one with fewer letters added.
        WholeEntryCase{"LongerLaughAsXdd", "xdddd", {{"xdddd", "xdd"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grymka
