#include "text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "line_splitter.h"

namespace grymka {
namespace {

TEST(TrimSpaces, RemovesOnlyTheSpaceCharacter) {
    EXPECT_EQ(text::trimSpaces("  a b  "), "a b");
    EXPECT_EQ(text::trimSpaces("    "), "");
    EXPECT_EQ(text::trimSpaces(""), "");
    EXPECT_EQ(text::trimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(text::trimSpaces(" \xC2\xA0x\xC2\xA0 "),
              "\xC2\xA0x\xC2\xA0");  // no-break space stays
}

TEST(Utf8, ValidityFollowsTheStandard) {
    EXPECT_TRUE(text::isValidUtf8("zażółć"));
    EXPECT_TRUE(text::isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(text::isValidUtf8("\xC0\xAF"));      // overlong "/"
    EXPECT_FALSE(text::isValidUtf8("\xED\xA0\x80"));  // an encoded surrogate
    EXPECT_FALSE(text::isValidUtf8("\xF0\x9F\x98"));  // cut short
    EXPECT_FALSE(text::isValidUtf8("\xB9"));          // a Windows-1250 letter
    // Runs of high bytes between ASCII: two-byte letters, then longer or broken sequences.
    EXPECT_TRUE(text::isValidUtf8("za\xC5\xBC\xC3\xB3\xC5\x82\xE2\x82\xAC!\xF0\x9F\x98\x80."));
    EXPECT_FALSE(text::isValidUtf8("abcdefgh\xC5\xBC\xC2"));       // cut short after a letter
    EXPECT_FALSE(text::isValidUtf8("abcdefgh\xC5\xBC\xC1\x80x"));  // overlong after a letter
    EXPECT_FALSE(text::isValidUtf8("\xC2\xC2\x80"));               // a lead where a tail belongs
    EXPECT_FALSE(text::isValidUtf8("abcdefghijklmnop\x80"));       // a lone tail after 16 ASCII
}

TEST(Utf8, SurveyCountsHighBytesAndJudgesTheWholeLine) {
    struct Case {
        std::string_view bytes;
        std::size_t highBytes;
        bool validUtf8;
    };
    const Case cases[] = {
        {"", 0, true},
        {":-) ## smile and nothing else", 0, true},
        {":-) ## u\xC5\x9Bmiech", 2, true},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xC4\x85", 9, true},
        {"\xB9 \xEA", 2, false},                   // Windows-1250 letters
        {"\xC4\x85\xB9 and on and on", 3, false},  // valid letter, then a stray byte
        {"\xB9 then valid \xC4\x85", 3, false},    // invalid first, still counted whole
    };
    for (const Case& c : cases) {
        const auto survey = text::surveyBytes(c.bytes);
        EXPECT_EQ(survey.highBytes, c.highBytes) << c.bytes;
        EXPECT_EQ(survey.validUtf8, c.validUtf8) << c.bytes;
        EXPECT_EQ(survey.validUtf8, text::isValidUtf8(c.bytes)) << c.bytes;
    }
}

TEST(Windows1250, EveryByteDecodesAndUndefinedOnesStayVisible) {
    std::string all;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    std::string utf8;
    text::appendWindows1250AsUtf8(all, utf8);
    const std::u16string decoded = text::toUtf16(utf8);
    ASSERT_EQ(decoded.size(), 128u);
    EXPECT_EQ(decoded[0x80 - 0x80], u'€');
    EXPECT_EQ(decoded[0x81 - 0x80], u'\u0081');
    EXPECT_EQ(decoded[0x8C - 0x80], u'Ś');
    EXPECT_EQ(decoded[0xA5 - 0x80], u'Ą');
    EXPECT_EQ(decoded[0xB9 - 0x80], u'ą');
    EXPECT_EQ(decoded[0xFF - 0x80], u'˙');
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(text::toUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(text::toUtf8(u"\xDE00z"),
              "\xEF\xBF\xBD"
              "z");
    EXPECT_EQ(text::toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(text::toUtf16("ą\xF0\x9F\x98\x80"), u"ą\U0001F600");
}

// --- Line splitting over any chunking -----------------------------------------------------

// Hands out its bytes a few at a time, so line ends fall across every chunk boundary.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        const std::size_t n = std::min({capacity, step_, bytes_.size() - at_});
        bytes_.copy(buffer, n, at_);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t step_;
    std::size_t at_ = 0;
};

TEST(LineSplitter, SameLinesWhateverTheChunkSize) {
    const std::string bytes = "a\r\nbc\rd\n\r\n\re\r\n\r";
    const std::vector<std::string> expected = {"a", "bc", "d", "", "", "e", ""};
    for (std::size_t step = 1; step <= bytes.size(); ++step) {
        TrickleSource source(bytes, step);
        std::vector<std::string> lines;
        LineSplitter(source).forEachLine([&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, expected) << "chunks of " << step;
    }
}

// The splitter remembers where the next LF and the next CR lie; files that hold long stretches
// of one line end and then the other must still split at every boundary.
TEST(LineSplitter, LineEndsFarApartSplitTheSameWhateverTheChunkSize) {
    const std::vector<std::string> expected = {"one",  "two", "",      "three", "four",  "",
                                               "five", "six", "seven", "",      "eight", "nine"};
    const std::string bytes = "one\ntwo\n\nthree\nfour\r\rfive\rsix\r\nseven\n\reight\r\nnine";
    for (std::size_t step = 1; step <= bytes.size(); ++step) {
        TrickleSource source(bytes, step);
        std::vector<std::string> lines;
        LineSplitter(source).forEachLine([&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, expected) << "chunks of " << step;
    }
}

}  // namespace
}  // namespace grymka
