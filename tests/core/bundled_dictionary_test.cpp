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
    EXPECT_EQ(dictionary.LineCount(), 527);
    EXPECT_EQ(dictionary.EntryCount(), 479);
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

}  // namespace
}  // namespace grymka
