#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/dictionary/dictionary.h"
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
    EXPECT_EQ(dictionary.LineCount(), 551);
    EXPECT_EQ(dictionary.EntryCount(), 503);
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

}  // namespace
}  // namespace grymka
