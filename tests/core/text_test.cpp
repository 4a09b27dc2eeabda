#include "core/text/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include <utf8.h>

#include "core/dictionary/loading/line_splitter.h"
#include "core/text/utf16.h"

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

TEST(Utf8, HighBytesAreCounted) {
    struct Case {
        std::string bytes;
        std::size_t highBytes;
    };
    std::string longPolish;  // more than 255 words of eight bytes, and a tail
    for (int i = 0; i < 1500; ++i) {
        longPolish += "\xC5\x9B";  // ś
    }
    longPolish += "abc\xB9";
    const Case cases[] = {
        {"", 0},
        {":-) ## smile and nothing else", 0},
        {":-) ## u\xC5\x9Bmiech", 2},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xC4\x85", 9},
        {"\xB9 \xEA", 2},  // Windows-1250 letters
        {std::string(7, '\xFF'), 7},
        {longPolish, 3001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::countHighBytes(c.bytes), c.highBytes) << c.bytes.size() << " bytes";
    }
}

// Random strings built from bytes that start, continue or break sequences, each judged as
// utfcpp judges it.
TEST(Utf8, ValidityAgreesWithUtfcppOnRandomBytes) {
    const unsigned char pieces[] = {'a',  '\n', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                    0xBF, 0xC0, 0xC1, 0xC2, 0xC5, 0xDF, 0xE0, 0xE2,
                                    0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 80);
    int valid = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int n = length(random); n > 0; --n) {
            bytes.push_back(static_cast<char>(pieces[piece(random)]));
        }
        const bool expected = utf8::is_valid(bytes.begin(), bytes.end());
        valid += expected ? 1 : 0;
        ASSERT_EQ(text::isValidUtf8(bytes), expected) << ::testing::PrintToString(bytes);
    }
    EXPECT_GT(valid, 100);  // the table reaches both answers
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

// Every code point of a text, walking forwards and backwards: pairs are one step, lone
// surrogates (at either end, or two highs in a row) one each.
TEST(Utf16, StepsOverWholeCodePointsBothWays) {
    const std::u16string_view text =
        u"\xDE00"
        u"a\U0001F602\xD83D\xD83D\U0001F3FD\xD83D";
    const std::vector<char32_t> points = {0xDE00, u'a', 0x1F602, 0xD83D, 0xD83D, 0x1F3FD, 0xD83D};
    const std::vector<std::size_t> starts = {0, 1, 2, 4, 5, 6, 8};

    std::vector<char32_t> forwards;
    std::vector<std::size_t> forwardStarts;
    for (std::size_t i = 0; i < text.size(); i = text::utf16::next(text, i)) {
        forwards.push_back(text::utf16::codePointAt(text, i));
        forwardStarts.push_back(i);
    }
    EXPECT_EQ(forwards, points);
    EXPECT_EQ(forwardStarts, starts);

    std::vector<std::size_t> backwardStarts;
    for (std::size_t i = text.size(); i > 0;) {
        i = text::utf16::previous(text, i);
        backwardStarts.insert(backwardStarts.begin(), i);
    }
    EXPECT_EQ(backwardStarts, starts);

    std::u16string rebuilt;
    for (const char32_t c : points) {
        text::utf16::append(c, rebuilt);
    }
    EXPECT_EQ(rebuilt, text);
}

TEST(Utf16, AppendsTheEdgesOfEachPlane) {
    for (const char32_t c :
         {char32_t{0}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::u16string one;
        text::utf16::append(c, one);
        ASSERT_EQ(one.size(), text::utf16::unitCount(c));
        EXPECT_EQ(text::utf16::codePointAt(one, 0), c);
        std::string utf8;
        utf8::append(c, std::back_inserter(utf8));
        EXPECT_EQ(text::toUtf16(utf8), one);  // as utfcpp writes it
    }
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

// Splits `bytes` handed out `step` bytes a read, checking that every line lies, in order, in
// the block announced before it, and that a block holds nothing but its lines and line ends.
std::vector<std::string> splitInChunks(const std::string& bytes, std::size_t step) {
    TrickleSource source(bytes, step);
    std::vector<std::string> lines;
    std::string_view rest;  // what the current block holds after the lines delivered so far
    const auto skipLineEnds = [&] {
        while (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r')) {
            rest.remove_prefix(1);
        }
    };
    std::string block;  // a copy: the splitter's view may lie in a buffer it reuses
    std::vector<std::string> allBlocks;
    LineSplitter(source).forEachLine(
        [&](std::string_view next) {
            skipLineEnds();
            EXPECT_EQ(rest, "") << "a block ended before its lines, chunks of " << step;
            block = next;
            rest = block;
            allBlocks.push_back(block);
        },
        [&](std::string_view line) {
            skipLineEnds();
            EXPECT_TRUE(rest.starts_with(line)) << "line outside its block, chunks of " << step;
            rest.remove_prefix(std::min(line.size(), rest.size()));
            lines.emplace_back(line);
        });
    skipLineEnds();
    EXPECT_EQ(rest, "") << "the last block held more than its lines, chunks of " << step;

    // Counting gives the same blocks, and as many lines and line bytes as handing them out.
    TrickleSource again(bytes, step);
    std::vector<std::string> blocks;
    std::size_t countedLines = 0;
    std::size_t countedBytes = 0;
    LineSplitter(again).countLines([&](std::string_view next, std::size_t n, std::size_t size) {
        blocks.emplace_back(next);
        countedLines += n;
        countedBytes += size;
    });
    std::size_t lineBytes = 0;
    for (const std::string& line : lines) {
        lineBytes += line.size();
    }
    EXPECT_EQ(blocks, allBlocks) << "chunks of " << step;
    EXPECT_EQ(countedLines, lines.size()) << "chunks of " << step;
    EXPECT_EQ(countedBytes, lineBytes) << "chunks of " << step;
    return lines;
}

TEST(LineSplitter, SameLinesWhateverTheChunkSize) {
    const std::string bytes = "a\r\nbc\rd\n\r\n\re\r\n\r";
    const std::vector<std::string> expected = {"a", "bc", "d", "", "", "e", ""};
    for (std::size_t step = 1; step <= bytes.size(); ++step) {
        EXPECT_EQ(splitInChunks(bytes, step), expected) << "chunks of " << step;
    }
}

// The splitter remembers where the next LF and the next CR lie; files that hold long stretches
// of one line end and then the other must still split at every boundary.
TEST(LineSplitter, LineEndsFarApartSplitTheSameWhateverTheChunkSize) {
    const std::vector<std::string> expected = {"one",  "two", "",      "three", "four",  "",
                                               "five", "six", "seven", "",      "eight", "nine"};
    const std::string bytes = "one\ntwo\n\nthree\nfour\r\rfive\rsix\r\nseven\n\reight\r\nnine";
    for (std::size_t step = 1; step <= bytes.size(); ++step) {
        EXPECT_EQ(splitInChunks(bytes, step), expected) << "chunks of " << step;
    }
}

// Random mixes of line ends, long enough that pairs of CR and LF fall across the sixteen-byte
// steps of the search, split as a byte-by-byte reading of the rules splits them.
TEST(LineSplitter, RandomLineEndsSplitAsTheRulesSay) {
    const auto byRules = [](const std::string& bytes) {
        std::vector<std::string> lines;
        std::string line;
        bool open = false;  // bytes after the last line end
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' || bytes[i] == '\r') {
                lines.push_back(line);
                line.clear();
                open = false;
                i += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 1 : 0;
            } else {
                line.push_back(bytes[i]);
                open = true;
            }
        }
        if (open) {
            lines.push_back(line);
        }
        return lines;
    };
    const char pieces[] = {'a', 'b', '\r', '\n', '\xC5'};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 120);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (int n = length(random); n > 0; --n) {
            bytes.push_back(pieces[piece(random)]);
        }
        const auto expected = byRules(bytes);
        for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{16},
                                       std::size_t{17}, std::size_t{64}, bytes.size() + 1}) {
            ASSERT_EQ(splitInChunks(bytes, step), expected)
                << ::testing::PrintToString(bytes) << " in chunks of " << step;
        }
    }
}

}  // namespace
}  // namespace grymka
