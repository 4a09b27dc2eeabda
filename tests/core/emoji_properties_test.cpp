/*
 * Checks the table behind emojiProperties against its own reading of the emoji data file the build
 * used, then against named code points, then against facts of one data version. readEmojiData
 * turns the file's lines into one bit mask per code point, using propertyNames to map each
 * property name to the bit emojiProperties returns. The first test compares that mask with
 * emojiProperties and isSkinTone for every code point, and checks that values past the last code
 * point give no properties. The named cases hold for any data since Emoji 15.0. KnowTheirVersion
 * runs only when the table reports Emoji 17.0.
 */
#include "core/text/emoji_properties.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/emoji.h"

namespace grymka::text {
namespace {

// One past U+10FFFF, the last code point. It sizes the expected table and bounds every loop over
// it, so indexes into the table stay in range.
constexpr char32_t kCodePoints = 0x110000;

// Property names not in this map are skipped by readEmojiData instead of failing the read. This
// map also drives the check that each property appears somewhere in the data.
const std::map<std::string, EmojiProperty>& propertyNames() {
    // A function-local static, built on the first call and then shared by the reader and the
    // test's coverage loop.
    static const std::map<std::string, EmojiProperty> names = {
        {"Emoji", kEmoji},
        {"Emoji_Presentation", kEmojiPresentation},
        {"Emoji_Modifier", kEmojiModifier},
        {"Emoji_Modifier_Base", kEmojiModifierBase},
        {"Emoji_Component", kEmojiComponent},
        {"Extended_Pictographic", kExtendedPictographic},
    };
    return names;
}

// The properties of every code point as the data the build read has them, read here on its own,
// in emoji-data.txt's line format: "1F600..1F64F ; Emoji_Presentation # comment".
std::vector<std::uint8_t> readEmojiData(const char* path) {
    std::ifstream file(path);
    // Only EXPECT, so the test goes on. An unreadable file then yields an all-zero table, and the
    // per-property coverage check fails for every name.
    EXPECT_TRUE(file) << path;
    // One byte per code point, with 0 meaning no property. A code point listed on several lines
    // gets their bits OR-ed together.
    std::vector<std::uint8_t> properties(kCodePoints, 0);
    std::string line;
    while (std::getline(file, line)) {
        // The comment is cut first, so text after '#' is never parsed as a range or a name. With
        // no '#', find returns npos and the whole line stays.
        line = line.substr(0, line.find('#'));
        const auto semicolon = line.find(';');
        if (semicolon == std::string::npos) {
            continue;
        }
        std::istringstream name(line.substr(semicolon + 1));
        std::string property;
        // The stream's >> skips the spaces around the name, so " Emoji_Presentation " becomes
        // "Emoji_Presentation".
        name >> property;
        const auto known = propertyNames().find(property);
        if (known == propertyNames().end()) {
            continue;
        }
        const std::string span = line.substr(0, semicolon);
        // A single code point has no "..", so dots is npos and substr(0, npos) takes the whole
        // span. stoul stops at the trailing space.
        const auto dots = span.find("..");
        const auto first = static_cast<char32_t>(std::stoul(span.substr(0, dots), nullptr, 16));
        // For "1F600..1F64F ", first is 0x1F600 and last is 0x1F64F, parsed from "1F64F " after
        // the two dots.
        const auto last =
            dots == std::string::npos
                ? first
                : static_cast<char32_t>(std::stoul(span.substr(dots + 2), nullptr, 16));
        // The c < kCodePoints bound keeps an end past U+10FFFF from writing outside the vector.
        for (char32_t c = first; c <= last && c < kCodePoints; ++c) {
            properties[c] |= known->second;
        }
    }
    return properties;
}

TEST(EmojiProperties, AgreeWithUnicodesDataOnEveryCodePoint) {
    const auto expected = readEmojiData(GRYMKA_EMOJI_PROPERTIES_DATA);
    // Each property is listed: a data file read wrong, or not at all, fails here.
    for (const auto& [name, bit] : propertyNames()) {
        // The init-capture copies this property's bit into the lambda, which tests each code
        // point's mask for it.
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [bit = bit](std::uint8_t p) {
            return (p & bit) != 0;
        })) << name;
    }
    int mismatches = 0;
    // The scan stops after 10 mismatched code points, so a wholly wrong table reports a few cases
    // instead of over a million.
    for (char32_t c = 0; c < kCodePoints && mismatches < 10; ++c) {
        if (emojiProperties(c) != expected[c]) {
            ADD_FAILURE() << std::hex << "U+" << std::uint32_t{c} << ": table "
                          << int{emojiProperties(c)} << ", data " << int{expected[c]};
            ++mismatches;
        }
        // The finder's quick tests are the data's.
        ASSERT_EQ(isSkinTone(c), (expected[c] & kEmojiModifier) != 0)
            << std::hex << std::uint32_t{c};
    }
    // Inputs at kCodePoints and up to the largest 32-bit value must give 0 rather than index past
    // the table.
    EXPECT_EQ(emojiProperties(kCodePoints), 0);
    EXPECT_EQ(emojiProperties(0xFFFFFFFF), 0);
}

// properties is the exact mask expected, so an extra bit fails as well as a missing one.
struct PropertyCase {
    const char* name;
    char32_t codePoint;
    std::uint8_t properties;
};

// gtest prints a failing parameter with this, showing the case's name instead of its raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class NamedCodePoints : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(NamedCodePoints, HaveTheirProperties) {
    EXPECT_EQ(emojiProperties(GetParam().codePoint), GetParam().properties);
}

// Cases the same in every Emoji version since 15.0, so an offline build on older data passes too.
constexpr std::uint8_t kPicture = kEmoji | kEmojiPresentation | kExtendedPictographic;
// Emoji without Emoji_Presentation: drawn as text unless a selector or tone makes them a picture.
constexpr std::uint8_t kTextDefault = kEmoji | kExtendedPictographic;
// The name lambda makes each case's name its test suffix, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Unicode, NamedCodePoints,
    ::testing::Values(
        PropertyCase{"FaceWithTearsOfJoy", 0x1F602, kPicture},
        PropertyCase{"WatchBelowTheEmojiBlocks", 0x231A, kPicture},
        PropertyCase{"ThermometerIsTextByDefault", 0x1F321, kTextDefault},
        PropertyCase{"HeartIsTextByDefault", 0x2764, kTextDefault},
        PropertyCase{"WavyDashIsTextByDefault", 0x3030, kTextDefault},
        PropertyCase{"PartAlternationMarkIsTextByDefault", 0x303D, kTextDefault},
        PropertyCase{"CircledCongratulationIsTextByDefault", 0x3297, kTextDefault},
        PropertyCase{"CircledSecretIsTextByDefault", 0x3299, kTextDefault},
        PropertyCase{"CircledIdeographBetweenIsNoEmoji", 0x3298, 0},
        PropertyCase{"SquaredLatinAIsNoEmoji", 0x1F130, 0},
        PropertyCase{"AlchemicalSymbolIsNoEmoji", 0x1F700, 0},
        PropertyCase{"ArrowIsNoEmoji", 0x1F800, 0},
        PropertyCase{"IndexPointingUpTakesATone", 0x261D, kTextDefault | kEmojiModifierBase},
        PropertyCase{"ThumbsUpTakesATone", 0x1F44D, kPicture | kEmojiModifierBase},
        PropertyCase{"SkinTone", 0x1F3FD,
                     kEmoji | kEmojiPresentation | kEmojiModifier | kEmojiComponent},
        PropertyCase{"FlagLetter", 0x1F1F5, kEmoji | kEmojiPresentation | kEmojiComponent},
        PropertyCase{"DigitIsAKeycapsPart", u'1', kEmoji | kEmojiComponent},
        PropertyCase{"JoinerIsAPart", 0x200D, kEmojiComponent},
        PropertyCase{"TagIsAPart", 0xE0062, kEmojiComponent},
        PropertyCase{"SelectorIsAPart", 0xFE0F, kEmojiComponent},
        PropertyCase{"ReservedForFuturePictographs", 0x1FFFD, kExtendedPictographic},
        PropertyCase{"Letter", u'a', 0}, PropertyCase{"Space", u' ', 0},
        PropertyCase{"LastCodePoint", 0x10FFFF, 0}),
    [](const auto& info) { return info.param.name; });

// Where the build read Emoji 17.0: its new emoji (🫈 🫍 🪊), and the chess symbols it no
// longer keeps for future pictographs (🨀).
TEST(EmojiProperties, KnowTheirVersion) {
    if (emojiDataVersion() != "17.0") {
        GTEST_SKIP() << "made from Emoji " << emojiDataVersion();
    }
    // The three code points the comment above names as new in 17.0.
    for (const char32_t c : {char32_t{0x1FAC8}, char32_t{0x1FACD}, char32_t{0x1FA8A}}) {
        EXPECT_EQ(emojiProperties(c), kPicture) << std::hex << std::uint32_t{c};
    }
    // Expected to have no properties with 17.0 data, per the comment above.
    EXPECT_EQ(emojiProperties(0x1FA00), 0);
}

}  // namespace
}  // namespace grymka::text
